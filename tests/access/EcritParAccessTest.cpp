// Files written by Microsoft Access itself (tests/files/jet/access, see its README): rows that
// keep the slots of deleted columns, Access 97 rows of more than 256 bytes (jump tables), notes
// and OLE objects on pages of their own. Every value must be what mdb-export reads.

#include "JetCommun.h"
#include "UJetLecture.h"
#include "ULectureIsolee.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One field of mdb-export's CSV: quoted (text-like, "" is an empty text) or bare (number, or
// Null when empty).
struct Champ {
    QString texte;
    bool cite = false;
};

QVector<QVector<Champ>> LireCsv(const QString& chemin) {
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    const QString t = QString::fromUtf8(f.readAll());
    QVector<QVector<Champ>> lignes;
    QVector<Champ> ligne;
    Champ champ;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"' && champ.texte.isEmpty() && !champ.cite) {
            champ.cite = true;
            for (++i; i < t.size(); ++i) {
                if (t[i] == u'"') {
                    if (i + 1 < t.size() && t[i + 1] == u'"') {
                        champ.texte += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                champ.texte += t[i];
            }
        } else if (c == u',' || c == u'\n') {
            ligne << champ;
            champ = {};
            if (c == u'\n') {
                lignes << ligne;
                ligne.clear();
            }
        } else {
            champ.texte += c;
        }
    }
    return lignes;
}

// Why `v`, as the reader gives it, differs from mdb-export's field; empty when equal. Dates are
// days (the export is asked for the day only), binary values hexadecimal.
QString Ecart(const QVariant& v, const TColonneJet& col, const Champ& e) {
    if (v.isNull()) {
        return e.cite || !e.texte.isEmpty() ? QStringLiteral("Null") : QString();
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return !e.cite && e.texte == QString::number(v.toLongLong())
                   ? QString()
                   : QString::number(v.toLongLong());
    case QMetaType::Double: {
        bool ok = false;
        const double attendu = e.texte.toDouble(&ok);
        // The export prints a Single with fewer digits than it holds.
        const double tolerance = col.typeDeclare == QLatin1String("SINGLE") ? 1e-6 : 1e-12;
        const double a = v.toDouble();
        return ok && std::fabs(a - attendu) <=
                           tolerance * std::max(std::fabs(a), std::fabs(attendu))
                   ? QString()
                   : QString::number(a, 'g', 17);
    }
    case QMetaType::QByteArray: {
        const QString hex = QString::fromLatin1(v.toByteArray().toHex());
        return hex.compare(e.texte, Qt::CaseInsensitive) == 0 ? QString() : hex.left(40);
    }
    default:
        return v.toString() == e.texte ? QString() : v.toString().left(80);
    }
}

} // namespace

TEST(EcritParAccess, EveryValueIsWhatMdbExportReads) {
    struct Cas {
        const char* fichier;
        const char* format;
        int lignes;
    };
    const Cas cas[] = {
        // slots of deleted columns: 6 slots for 4 columns, 10 for 9
        {"delColTestV1997", "Jet 3 (Access 97)", 2},
        {"delColTestV2000", "Jet 4 (Access 2000-2003)", 2},
        {"overflowTestV2000", "Jet 4 (Access 2000-2003)", 7},
        // one row of 290 bytes over 74 columns, a note and an OLE object on pages of their own
        {"test2V1997", "Jet 3 (Access 97)", 1},
        {"test2V2000", "Jet 4 (Access 2000-2003)", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const QString base = Fixture(QStringLiteral("access/") + QString::fromLatin1(c.fichier));
        TLecteurJet l;
        QString raison;
        ASSERT_TRUE(l.Ouvrir(base + QStringLiteral(".mdb"), raison)) << raison.toStdString();
        EXPECT_EQ(l.Format(), QString::fromUtf8(c.format));
        const TTableJet* t = l.Table(QStringLiteral("STOCK"));
        ASSERT_NE(t, nullptr);
        const QVector<QVector<Champ>> attendu = LireCsv(base + QStringLiteral(".STOCK.csv"));
        ASSERT_EQ(attendu.size(), c.lignes + 1);
        ASSERT_EQ(attendu[0].size(), t->colonnes.size());
        for (int i = 0; i < t->colonnes.size(); ++i) {
            EXPECT_EQ(t->colonnes[i].nom, attendu[0][i].texte);
        }
        int n = 0;
        int ecarts = 0;
        ASSERT_TRUE(l.Lire(
            *t,
            [&](const TLigneJet& v) {
                ++n;
                if (n >= attendu.size() || v.size() != attendu[n].size()) {
                    ADD_FAILURE() << "row " << n << " has " << v.size() << " values";
                    return false;
                }
                for (int i = 0; i < v.size(); ++i) {
                    const QString e = Ecart(v[i], t->colonnes[i], attendu[n][i]);
                    if (!e.isEmpty() && ++ecarts <= 5) {
                        ADD_FAILURE() << "row " << n << " " << t->colonnes[i].nom.toStdString()
                                      << ": read " << e.toStdString() << ", mdb-export "
                                      << attendu[n][i].texte.left(80).toStdString();
                    }
                }
                return true;
            },
            raison))
            << raison.toStdString();
        EXPECT_EQ(n, c.lignes);
        EXPECT_EQ(ecarts, 0);
    }
}

// The import's own path: the reading in a child process into a plain SQLite copy.
TEST(EcritParAccess, TheIsolatedCopyTakesEveryRow) {
    for (const char* f : {"delColTestV2000", "test2V1997"}) {
        SCOPED_TRACE(f);
        QTemporaryDir d;
        const TLectureAccess r =
            CopierAccessIsole(Fixture(QStringLiteral("access/%1.mdb").arg(QString::fromLatin1(f))),
                              d.filePath(QStringLiteral("COPIE.MDB")));
        ASSERT_TRUE(r.ok) << r.raison.toStdString();
        ASSERT_EQ(r.tables.size(), 1);
        EXPECT_EQ(r.tables[0].lues,
                  Lignes(d.filePath(QStringLiteral("COPIE.MDB")), QStringLiteral("STOCK")).size());
        EXPECT_GT(r.tables[0].lues, 0);
    }
}
