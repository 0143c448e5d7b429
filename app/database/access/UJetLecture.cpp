#include "UJetLecture.h"

#include "UEtatFichier.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

extern "C" {
#include <mdbtools.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Row offsets on a page carry two flag bits above this mask.
constexpr int kMasqueDecalage = 0x1fff;
// Larger memos are refused as damage rather than allocated.
constexpr quint32 kMemoMax = 64u << 20;
// Room for one chunk of an OLE object (libmdb reads them in chunks of at most its bind size).
constexpr size_t kTamponOle = 1u << 16;

// The declared type depends on the Jet version for texts: Jet 4 sizes count two bytes per
// character, so a col_size of 100 gives TEXT(50), while under Jet 3 it gives TEXT(100).
QString TypeDeclare(const MdbColumn& c, bool jet3) {
    switch (c.col_type) {
    case MDB_BOOL:
        return QStringLiteral("YESNO");
    case MDB_BYTE:
        return QStringLiteral("BYTE");
    case MDB_INT:
        return QStringLiteral("SMALLINT");
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
        return QStringLiteral("CURRENCY");
    case MDB_FLOAT:
        return QStringLiteral("SINGLE");
    case MDB_DOUBLE:
        return QStringLiteral("DOUBLE");
    case MDB_DATETIME:
        return QStringLiteral("DATE");
    case MDB_TEXT:
        return QStringLiteral("TEXT(%1)").arg(jet3 ? c.col_size : c.col_size / 2);
    case MDB_MEMO:
        // "TEXT" in the name keeps SQLite from turning a number-shaped note into a number.
        return QStringLiteral("LONGTEXT");
    case MDB_OLE:
        return QStringLiteral("BLOB");
    case MDB_REPID:
        return QStringLiteral("GUID");
    case MDB_NUMERIC:
        return QStringLiteral("DECIMAL(%1,%2)").arg(c.col_prec).arg(c.col_scale);
    // An unknown type does not stop the opening. Lire refuses the table later, when a row holds a
    // non-null value in such a column.
    default:
        return QStringLiteral("BLOB");
    }
}

// A Currency value is a count of ten-thousandths: its exact decimal text.
QString TexteMonnaie(qint64 v) {
    // The sign is set aside and the negation done unsigned, because the lowest qint64 has no
    // positive counterpart. The remainder is padded to four digits: -12345 gives "-1.2345" and 5
    // gives "0.0005".
    const bool negatif = v < 0;
    const quint64 a = negatif ? 0 - quint64(v) : quint64(v);
    return QStringLiteral("%1%2.%3")
        .arg(negatif ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// A double when it reads back as the same four decimals, else the exact text.
QVariant Monnaie(qint64 v) {
    // Below 10^15 ten-thousandths a double keeps every four-decimal value, and the division,
    // rounded once, gives the very double that reading the text would.
    constexpr qint64 kExact = 1000000000000000;
    if (v > -kExact && v < kExact) {
        return double(v) / 10000.0;
    }
    const QString t = TexteMonnaie(v);
    const double d = std::strtod(t.toLatin1().constData(), nullptr);
    if (QString::number(d, 'f', 4) == t) {
        return d;
    }
    return t;
}

// Access days count from 30 December 1899; the time of day is dropped.
bool JourIso(double v, QString& jour) {
    if (!std::isfinite(v) || std::fabs(v) > 3.0e6) {
        return false;
    }
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::trunc(v)));
    if (!d.isValid()) {
        return false;
    }
    int a = 0, m = 0, j = 0;
    d.getDate(&a, &m, &j);
    if (a < 0 || a > 9999) {
        jour = d.toString(Qt::ISODate);
        return true;
    }
    // Written by hand: formatting a date is the reader's heaviest cost per row otherwise.
    const char texte[10] = {char('0' + a / 1000),
                            char('0' + a / 100 % 10),
                            char('0' + a / 10 % 10),
                            char('0' + a % 10),
                            '-',
                            char('0' + m / 10),
                            char('0' + m % 10),
                            '-',
                            char('0' + j / 10),
                            char('0' + j % 10)};
    jour = QString::fromLatin1(texte, 10);
    return true;
}

// A value may start at any byte of the page, so it is copied out; reading through a cast pointer
// could be misaligned.
template <typename T>
T Brut(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Decides by content, not by the file's extension. A missing path and a folder are sorted out
// first, so that Illisible means an existing file that would not open.
TGenreFichier GenreFichier(const QString& chemin) {
    const QFileInfo info(chemin);
    if (!info.exists()) {
        return TGenreFichier::Absent;
    }
    if (info.isDir()) {
        return TGenreFichier::Dossier;
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return TGenreFichier::Illisible;
    }
    const QByteArray e = f.read(20);
    // The length of 16 takes in the zero byte that ends the SQLite signature after its 15
    // characters. A file shorter than that cannot match.
    if (e.startsWith(QByteArray("SQLite format 3", 16))) {
        return TGenreFichier::Sqlite;
    }
    if (EnteteAccess(e)) {
        return TGenreFichier::Jet;
    }
    return TGenreFichier::Autre;
}

// Keeps the libmdb types out of the header. The handle stays null until Ouvrir succeeds in opening
// something, hence the test before closing.
struct TLecteurJet::Impl {
    MdbHandle* mdb = nullptr;
    ~Impl() {
        if (mdb) {
            mdb_close(mdb);
        }
    }
};

TLecteurJet::TLecteurJet() : d(new Impl) {}

TLecteurJet::~TLecteurJet() {
    delete d;
}

// The character set has to be in the environment before mdb_open, because libmdb prepares its text
// conversion at that moment. The setting applies to the whole process. When the format or the
// catalogue is refused, the handle stays open until the reader is destroyed.
bool TLecteurJet::Ouvrir(const QString& chemin, QString& raison) {
    // Texts of Jet 3 files were written in the Arabic code page, whatever the file declares.
    setenv("MDB_JET3_CHARSET", "CP1256", 1);
    d->mdb = mdb_open(QFile::encodeName(chemin).constData(), MDB_NOFLAGS);
    if (!d->mdb) {
        raison = QStringLiteral("fichier Access endommagé (en-tête illisible)");
        return false;
    }
    if (d->mdb->f->jet_version != MDB_VER_JET3 && d->mdb->f->jet_version != MDB_VER_JET4) {
        raison = QStringLiteral("fichier Access d'un format plus récent (%1) que ceux du "
                                "programme précédent (Jet 3 ou Jet 4)")
                     .arg(Format());
        return false;
    }
    if (!mdb_read_catalog(d->mdb, MDB_TABLE)) {
        raison = QStringLiteral("fichier Access endommagé ou chiffré (catalogue illisible)");
        return false;
    }
    const bool jet3 = d->mdb->f->jet_version == MDB_VER_JET3;
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* entree = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        // The catalogue also lists Access's own system tables; they are left out of m_tables, and
        // so out of any copy made from it.
        if (entree->object_type != MDB_TABLE || !mdb_is_user_table(entree)) {
            continue;
        }
        MdbTableDef* def = mdb_read_table(entree);
        // One unreadable table refuses the whole file, and the tables already noted are dropped so
        // that the caller does not work from a partial list.
        if (!def || !mdb_read_columns(def)) {
            if (def) {
                mdb_free_tabledef(def);
            }
            raison = QStringLiteral("fichier Access endommagé (table %1 illisible)")
                         .arg(QString::fromUtf8(entree->object_name));
            m_tables.clear();
            return false;
        }
        TTableJet t;
        t.nom = QString::fromUtf8(entree->object_name);
        t.lignes = def->num_rows;
        for (unsigned c = 0; c < def->num_cols; ++c) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            // Columns keep the order of def->columns, and Lire places its values by the same
            // positions: value i of a row belongs to colonnes[i]. Names become QStrings here,
            // before the definition that owns them is freed.
            t.colonnes.push_back(
                {QString::fromUtf8(col->name), TypeDeclare(*col, jet3), col->col_type});
        }
        mdb_free_tabledef(def);
        m_tables.push_back(t);
    }
    return true;
}

// Empty before a file is open. Ouvrir also uses it to name a format it refuses, which is why newer
// versions have a text here.
QString TLecteurJet::Format() const {
    if (!d->mdb) {
        return {};
    }
    switch (d->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return QStringLiteral("Jet 3 (Access 97)");
    case MDB_VER_JET4:
        return QStringLiteral("Jet 4 (Access 2000-2003)");
    default:
        return QStringLiteral("ACE (Access 2007 ou plus récent)");
    }
}

bool TLecteurJet::FormatPlusRecent() const {
    return d->mdb && d->mdb->f->jet_version != MDB_VER_JET3 &&
           d->mdb->f->jet_version != MDB_VER_JET4;
}

// The pointer leads into m_tables, so it holds as long as the reader lives and is not opened
// again.
const TTableJet* TLecteurJet::Table(const QString& nom) const {
    for (const TTableJet& t : m_tables) {
        if (t.nom.compare(nom, Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

bool TLecteurJet::Lire(const TTableJet& table, const std::function<bool(const TLigneJet&)>& ligne,
                       QString& raison) {
    MdbHandle* mdb = d->mdb;
    const QByteArray nom = table.nom.toUtf8();
    MdbCatalogEntry* entree = mdb_get_catalogentry_by_name(mdb, nom.constData());
    MdbTableDef* def = entree ? mdb_read_table(entree) : nullptr;
    if (!def || !mdb_read_columns(def) || def->num_cols != unsigned(table.colonnes.size())) {
        if (def) {
            mdb_free_tabledef(def);
        }
        raison = QStringLiteral("table %1 illisible").arg(table.nom);
        return false;
    }
    // Without its usage map libmdb finds no page of the table (and reads through a null map):
    // rows the header counts would silently be missing.
    if (!def->usage_map || def->map_sz < 1) {
        mdb_free_tabledef(def);
        raison = QStringLiteral("fichier Access endommagé (table %1: pages introuvables)")
                     .arg(table.nom);
        return false;
    }
    const int nc = int(def->num_cols);
    std::vector<MdbColumn*> cols(static_cast<size_t>(nc), nullptr);
    std::vector<std::vector<char>> tampons;
    for (int c = 0; c < nc; ++c) {
        cols[size_t(c)] = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
        if (cols[size_t(c)]->col_type == MDB_OLE) {
            // libmdb reads an OLE object only through a bound buffer.
            tampons.emplace_back(kTamponOle);
            mdb_bind_column(def, c + 1, tampons.back().data(), nullptr);
        }
    }
    mdb_rewind_table(def);
    const int taillePage = int(mdb->fmt->pg_size);
    const size_t tailleLiaison = mdb->bind_size;
    std::vector<MdbField> champs(static_cast<size_t>(nc));
    TLigneJet valeurs(nc);
    bool ok = true;
    auto endommage = [&](const QString& quoi) {
        raison = QStringLiteral("fichier Access endommagé (table %1: %2)").arg(table.nom, quoi);
        ok = false;
    };
    while (ok && mdb_fetch_row(def)) {
        int debut = 0;
        size_t taille = 0;
        if (mdb_find_row(mdb, int(def->cur_row) - 1, &debut, &taille) != 0) {
            endommage(QStringLiteral("ligne introuvable"));
            break;
        }
        debut &= kMasqueDecalage;
        // libmdb fills one field per column of the table, found by the column's own number
        // and offsets, and returns how many slots the row has: more than the table's columns
        // when Access left the slots of deleted columns (until the file is compacted), fewer
        // when columns were added after the row was written.
        if (mdb_crack_row(def, debut, taille, champs.data()) < 0) {
            endommage(QStringLiteral("ligne illisible"));
            break;
        }
        valeurs.fill(QVariant());
        for (int i = 0; i < nc && ok; ++i) {
            const MdbField& f = champs[size_t(i)];
            if (f.colnum < 0 || f.colnum >= nc) {
                endommage(QStringLiteral("colonne hors de la table"));
                break;
            }
            MdbColumn* col = cols[size_t(f.colnum)];
            QVariant& v = valeurs[f.colnum];
            if (col->col_type == MDB_BOOL) {
                // A Yes/No value lives in the null bit: set means Yes.
                v = qint64(f.is_null ? 0 : 1);
                continue;
            }
            if (f.is_null) {
                continue;
            }
            // A value's bytes lie within its row, so within the page: a damaged row offset must
            // not even be added to the page buffer.
            if (f.start < 0 || f.siz < 0 || f.start > taillePage || f.siz > taillePage - f.start) {
                endommage(QStringLiteral("valeur de la colonne %1 hors de la page")
                              .arg(QString::fromUtf8(col->name)));
                break;
            }
            auto taillePrevue = [&](int attendue) {
                if (f.start < 0 || f.siz < attendue || f.start + attendue > taillePage) {
                    endommage(QStringLiteral("valeur de la colonne %1 tronquée")
                                  .arg(QString::fromUtf8(col->name)));
                    return false;
                }
                return true;
            };
            const unsigned char* p = mdb->pg_buf + f.start;
            switch (col->col_type) {
            case MDB_BYTE:
                if (taillePrevue(1)) {
                    v = qint64(p[0]);
                }
                break;
            case MDB_INT:
                if (taillePrevue(2)) {
                    v = qint64(qFromLittleEndian<qint16>(p));
                }
                break;
            case MDB_LONGINT:
            case MDB_COMPLEX:
                if (taillePrevue(4)) {
                    v = qint64(qFromLittleEndian<qint32>(p));
                }
                break;
            case MDB_FLOAT:
                if (taillePrevue(4)) {
                    v = double(Brut<float>(p));
                }
                break;
            case MDB_DOUBLE:
                if (taillePrevue(8)) {
                    v = Brut<double>(p);
                }
                break;
            case MDB_MONEY:
                if (taillePrevue(8)) {
                    v = Monnaie(qFromLittleEndian<qint64>(p));
                }
                break;
            case MDB_DATETIME:
                if (taillePrevue(8)) {
                    QString jour;
                    if (!JourIso(Brut<double>(p), jour)) {
                        endommage(QStringLiteral("date hors des limites"));
                    } else {
                        v = jour;
                    }
                }
                break;
            case MDB_TEXT:
            case MDB_REPID: {
                if (f.start < 0 || f.start + f.siz > taillePage ||
                    (col->col_type == MDB_REPID && f.siz < 16)) {
                    endommage(QStringLiteral("texte hors de la page"));
                    break;
                }
                char* t = mdb_col_to_string(mdb, mdb->pg_buf, f.start, col->col_type, f.siz);
                v = QString::fromUtf8(t);
                g_free(t);
                break;
            }
            case MDB_MEMO: {
                if (f.siz < MDB_MEMO_OVERHEAD || f.start + f.siz > taillePage) {
                    v = QString();
                    break;
                }
                const quint32 octets = qFromLittleEndian<quint32>(p) & 0x3fffffffu;
                if (octets > kMemoMax) {
                    endommage(QStringLiteral("note de taille impossible"));
                    break;
                }
                // Room for the whole note in UTF-8 (at most 3 bytes for each byte stored).
                mdb_set_bind_size(mdb, std::max<size_t>(tailleLiaison, size_t(octets) * 3 + 16));
                char* t = mdb_col_to_string(mdb, mdb->pg_buf, f.start, MDB_MEMO, f.siz);
                mdb_set_bind_size(mdb, tailleLiaison);
                v = QString::fromUtf8(t);
                g_free(t);
                break;
            }
            case MDB_NUMERIC: {
                if (!taillePrevue(17)) {
                    break;
                }
                char* t = mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec);
                v = QString::fromUtf8(t);
                g_free(t);
                break;
            }
            case MDB_OLE: {
                if (col->cur_value_len == 0) {
                    v = QByteArray("");
                    break;
                }
                size_t n2 = 0;
                void* o = mdb_ole_read_full(mdb, col, &n2);
                if (!o) {
                    endommage(QStringLiteral("objet OLE illisible"));
                    break;
                }
                v = QByteArray(static_cast<const char*>(o), qsizetype(n2));
                free(o);
                break;
            }
            default:
                endommage(QStringLiteral("type de colonne inconnu (%1)").arg(col->col_type));
                break;
            }
        }
        if (ok && !ligne(valeurs)) {
            break;
        }
    }
    mdb_free_tabledef(def);
    return ok;
}
