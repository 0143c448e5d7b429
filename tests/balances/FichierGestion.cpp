/*
 * Builds a throwaway management file in a temporary folder and keeps a data module open on it for
 * the length of a test. A file comes either from the template, with rows added here, or from a
 * function supplied by the test. The helpers that add or read rows all go through the database of
 * that module, so they need it open. Errors become test failures and the code carries on, because
 * constructors and helpers that return values cannot use the fatal assertions.
 */
#include "FichierGestion.h"

#include "EDatabaseError.h"
#include "TQuery.h"
#include "TestDirs.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace qtest {

namespace {
QString jourSql(const QDate& d) {
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}
// 17 significant digits are enough to read back the very same double, so a figure does not change
// on its way through the SQL text.
QString nombreSql(double x) {
    return QString::number(x, 'g', 17);
}
// Doubles each quote so that it stays inside the literal: L'AID becomes 'L''AID'. The copy is
// needed because replace works in place.
QString texteSql(const QString& s) {
    QString t = s;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}
} // namespace

FichierGestion::FichierGestion(int gestion, bool avecCategories, int organisme) {
    m_chemin = m_dir.filePath(QStringLiteral("DOS1_%1.MDB").arg(gestion));
    if (!QFile::copy(templateFile(), m_chemin)) {
        ADD_FAILURE() << "cannot copy the template " << templateFile().toStdString();
    }
    // QFile::copy carries over the permissions of its source, so a copy of a read-only template
    // could not be written to without this.
    QFile::setPermissions(m_chemin, QFile::ReadOwner | QFile::WriteOwner);
    // Must come before the first sql(), which runs on the module opened here.
    rouvrir();
    sql(QStringLiteral("insert into options (organisme, gestion, langue, faita, regime)"
                       " values (%1, %2, 'FR', 'TEST', 2)")
            .arg(organisme)
            .arg(gestion));
    if (avecCategories) {
        sql(QStringLiteral("insert into categories (code_categ, lib_fr, lib_ar) values"
                           " (1, 'Internes', ''), (2, 'Demi-pensionnaires', ''),"
                           " (3, 'Enseignants', ''), (4, 'Adjoint d''éducation', ''),"
                           " (5, 'Personnel de service', ''), (6, 'Personnel hospitalisé', ''),"
                           " (7, 'Invités', '')"));
    }
    // rouvrir() loaded the options and categories before the rows above existed, so both are
    // loaded again.
    m_module->LoadOptions();
    m_module->CreerListeCategories();
}

// Adds no rows: the options and categories are those that `creer` wrote. An error it returns is
// recorded, and the opening is still tried.
FichierGestion::FichierGestion(const Createur& creer, int gestion) {
    m_chemin = m_dir.filePath(QStringLiteral("DOS1_%1.MDB").arg(gestion));
    const QString erreur = creer(m_chemin);
    EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    rouvrir();
}

FichierGestion::~FichierGestion() {
    // The module must let go of the file before the temporary folder holding it is removed.
    m_module.reset();
}

// Until rouvrir() is called there is no module, so module(), sql() and the other helpers must not
// be used.
void FichierGestion::fermer() {
    m_module.reset();
}

void FichierGestion::rouvrir() {
    // Releases the old module first. With the assignment alone, the new one would be constructed
    // while the old one still had the file open.
    m_module.reset();
    m_module = std::make_unique<Tfdb>();
    try {
        const QString rapport = m_module->Connecter(m_chemin);
        EXPECT_TRUE(rapport.isEmpty()) << rapport.toStdString();
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << "cannot open " << m_chemin.toStdString() << ": "
                      << e.Message().toStdString();
    }
    m_module->LoadOptions();
    m_module->CreerListeCategories();
}

void FichierGestion::sql(const QString& statements) {
    try {
        m_module->Database1.ExecSQL(statements);
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << statements.toStdString() << ": " << e.Message().toStdString();
    }
}

QString FichierGestion::lire(const QString& sql) {
    return premiereColonne(sql).join(u'|');
}

QString FichierGestion::valeur(const QString& sql) {
    // value(0) gives an empty string when there is no row, where an index would go out of range.
    return premiereColonne(sql).value(0);
}

// Reads only the first column, whatever the query selects. If the reading fails midway, the
// failure is recorded and the rows read so far are returned.
QStringList FichierGestion::premiereColonne(const QString& sql) {
    TQuery q;
    q.SetDatabase(&m_module->Database1);
    q.SetSQL(sql);
    QStringList lignes;
    try {
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            lignes << q.Fields().front()->AsString();
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
    return lignes;
}

// The price goes into both PU and PU31DEC, and VAL31DEC is derived from it: 10 at 2.00 stores 20.
void FichierGestion::article(int code, const QString& designation, double qt31dec, double pu31dec) {
    // Joined, not substituted: a designation may hold "%1".
    sql(QStringLiteral("insert into ARTICLES (CODE_ART, DESIGNATION, PU, CODE_FOUR, QT31DEC,"
                       " PU31DEC, VAL31DEC) values (") +
        QString::number(code) + u',' + texteSql(designation) + u',' + nombreSql(pu31dec) +
        QStringLiteral(",0,") + nombreSql(qt31dec) + u',' + nombreSql(pu31dec) + u',' +
        nombreSql(qt31dec * pu31dec) + u')');
}

void FichierGestion::mouvement(int num, int code, int nat, const QDate& jour, double quantite,
                               double pu) {
    // %4 occurs several times and one arg() fills them all, so the order and delivery notes bear
    // the date of the movement.
    sql(QStringLiteral("insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, DATE_OP, QUANTITE, PU,"
                       " CODE_FOUR, NUM_BC, DATE_BC, NUM_BL, DATE_BL, OBS)"
                       " values (%1, %2, %3, %4, %5, %6, 0, 0, %4, 0, %4, '')")
            .arg(num)
            .arg(code)
            .arg(nat)
            .arg(jourSql(jour))
            .arg(nombreSql(quantite), nombreSql(pu)));
}

void FichierGestion::effectif(const QDate& jour, int categ, int m1, int m2, int m3, int m4) {
    sql(QStringLiteral("insert into menu_effect (date_menu, code_categ, m1, m2, m3, m4)"
                       " values (%1, %2, %3, %4, %5, %6)")
            .arg(jourSql(jour))
            .arg(categ)
            .arg(m1)
            .arg(m2)
            .arg(m3)
            .arg(m4));
}

void FichierGestion::menu(const QDate& jour, const QString& m1, const QString& m2,
                          const QString& m3, const QString& m4) {
    // One multi-argument pass, so a "%n" inside a menu text is left alone.
    sql(QStringLiteral("insert into menu_menu (date_menu, menu1, menu2, menu3, menu4)"
                       " values (%1, %2, %3, %4, %5)")
            .arg(jourSql(jour), texteSql(m1), texteSql(m2), texteSql(m3), texteSql(m4)));
}

} // namespace qtest
