/*
 * Checks the number, date, month and keyboard-layout helpers of UCVLocale, and the French texts of
 * Qt's dialogs, against fixed examples. The Locale fixture first installs a French default locale,
 * whose decimal mark is a comma, then calls InitialiserLocale, so the tests show that the
 * program's conventions replace the desktop's. The Clavier tests work on plain strings and need no
 * fixture.
 */
#include "UCVLocale.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// The text with each "_" made a no-break space (the thousands separator).
QString G(const char* texte) {
    return QString::fromUtf8(texte).replace(QLatin1Char('_'), QChar(0x00A0));
}

class Locale : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the default changes, so that TearDown can give later tests the locale they
        // would have had.
        m_avant = QLocale();
        // Must come before InitialiserLocale: set afterwards, it would bring back the decimal
        // comma.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiserLocale();
    }
    void TearDown() override { QLocale::setDefault(m_avant); }

private:
    QLocale m_avant;
};

TEST_F(Locale, ProgramNumbersUseAPointWhateverTheDesktop) {
    const QLocale locale;
    EXPECT_EQ(locale.decimalPoint(), ".");
    EXPECT_EQ(locale.toString(1234.5), "1234.5");
    bool ok = true;
    EXPECT_DOUBLE_EQ(locale.toDouble("12.25", &ok), 12.25);
    EXPECT_TRUE(ok);
    for (const char* virgule : {"5,5", "5,500"}) {
        locale.toDouble(virgule, &ok);
        EXPECT_FALSE(ok) << virgule << ": a comma must not be taken as a group separator";
    }
}

TEST_F(Locale, DateTexts) {
    const QDate jour(2009, 3, 5);
    EXPECT_EQ(DateCourte(jour), "05/03/2009");
    // The day name comes from the system's locale, so the expected text is built from it; the
    // month is French on every machine.
    EXPECT_EQ(DateLongue(jour),
              QLocale::system().dayName(jour.dayOfWeek(), QLocale::LongFormat) + " 5 Mars 2009");
    EXPECT_EQ(FormaterDate("d MMMM yyyy", QDate(2009, 8, 1)), u"1 Août 2009"_qs);
    EXPECT_EQ(FormaterDate("dd MMM yy", QDate(2009, 2, 7)), "07 FEV 09");
    // Quoted text is copied as it stands; without the quotes the "d" of "du" would be read as a
    // day. A doubled quote inside gives one apostrophe, as the next case shows.
    EXPECT_EQ(FormaterDate("'Journée du' dd/MM/yyyy", jour), u"Journée du 05/03/2009"_qs);
    EXPECT_EQ(FormaterDate("'l''an' yyyy", jour), "l'an 2009");
    EXPECT_EQ(DateCourte(QDate()), "");
    EXPECT_EQ(HeureCourte(QTime(9, 5, 7)), "09:05");
    EXPECT_EQ(HeureLongue(QTime(9, 5, 7)), "09:05:07");
}

TEST_F(Locale, MonthNames) {
    EXPECT_EQ(NomMoisLong(2), u"Février"_qs);
    EXPECT_EQ(NomMoisLong(12), u"Décembre"_qs);
    EXPECT_EQ(NomMoisCourt(8), "AOU");
    EXPECT_EQ(NomMoisCourt(0), "");
    EXPECT_EQ(NomMoisLong(13), "");
    EXPECT_EQ(NomsMoisArabes().front(), u"جـانفي"_qs);
    EXPECT_EQ(NomsMoisArabes().back(), u"ديسمبر"_qs);
}

// An empty attendu is the null date: the text must be refused.
struct CasDate {
    QString texte;
    QDate attendu;
};

TEST_F(Locale, ReadingShortDates) {
    // Slashed dates may drop leading zeros, but the ISO form may not: "5/3/2009" is read and
    // "2009-3-5" refused. Digits alone are cut by position, so "050309" gives 05, 03, 09, while
    // the four digits of "5309" are refused. The calendar is checked in each form: 29/02/2008
    // exists in a leap year, 31/02/2009 does not.
    const CasDate cas[] = {
        {"05/03/2009", {2009, 3, 5}},
        {"5/3/2009", {2009, 3, 5}},
        {" 31/12/2009 ", {2009, 12, 31}},
        {"05/03/09", {2009, 3, 5}},
        {"29/02/2008", {2008, 2, 29}},
        {"31/02/2009", {}},
        {"2009-03-05", {2009, 3, 5}},
        {"2009-02-31", {}},
        {"2009-3-5", {}},
        {"05.03.2009", {}},
        {"", {}},
        {"5/3", {}},
        // Typed without separators, and two-digit years from 50 in the last century.
        {"050309", {2009, 3, 5}},
        {"05032009", {2009, 3, 5}},
        {"310209", {}},
        {"3/2/70", {1970, 2, 3}},
        {"3/2/49", {2049, 2, 3}},
        {"5309", {}},
    };
    for (const CasDate& c : cas) {
        EXPECT_EQ(TexteEnDate(c.texte), c.attendu) << c.texte.toStdString();
    }
}

struct CasNombre {
    double valeur;
    int decimales;
    bool milliers;
    QString attendu;
};

TEST_F(Locale, NumberTexts) {
    // Rounding to even would turn 0.5 into 0 and 2.5 into 2; the expected texts are 1 and 3. The
    // sign is settled after rounding, so -0.001 with two decimals loses it.
    const CasNombre cas[] = {
        {1234567.891, 2, true, G("1_234_567.89")},
        {1234567.891, 2, false, "1234567.89"},
        {-1234.5, 2, true, G("-1_234.50")},
        {999, 0, true, "999"},
        {1000, 0, true, G("1_000")},
        {-0.001, 2, false, "0.00"}, // no "-0.00"
        {0.5, 0, false, "1"},       // halves round away from zero
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
    };
    for (const CasNombre& c : cas) {
        EXPECT_EQ(FormaterNombre(c.valeur, c.decimales, c.milliers), c.attendu) << c.valeur;
    }
    EXPECT_EQ(FormaterMonnaie(-1234.5), G("-1_234.50 \u20AC"));
}

TEST_F(Locale, ReadingNumbers) {
    bool ok = false;
    // The no-break space that FormaterNombre writes between thousands must be accepted when read
    // back.
    EXPECT_DOUBLE_EQ(TexteEnNombre(G("1_234.50"), &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TexteEnNombre(" -3.25 ", &ok), -3.25);
    EXPECT_TRUE(ok);
    // A comma is neither a decimal mark nor a group separator: "5,500" must give neither 5.5 nor
    // 5500, but an error.
    for (const char* mauvais : {"5,5", "5,500", "abc", "", "1.2.3"}) {
        TexteEnNombre(mauvais, &ok);
        EXPECT_FALSE(ok) << mauvais;
    }
}

struct CasClavier {
    QString langue;
    QStringList dispositions;
};

// Qt's own dialogs speak French once the conventions are set: the standard buttons of a message
// box and the labels of the file dialog.
TEST_F(Locale, QtDialogsInFrench) {
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Q"), QStringLiteral("?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> boutons[] = {
        {QMessageBox::Yes, "&Oui"}, {QMessageBox::No, "&Non"}, {QMessageBox::Cancel, "Annuler"}};
    for (const auto& [b, texte] : boutons) {
        EXPECT_EQ(boite.button(b)->text(), QString::fromUtf8(texte));
    }
    QFileDialog fichiers;
    // The labels looked up below are widgets of Qt's own dialog; a native one would not have them.
    fichiers.setOption(QFileDialog::DontUseNativeDialog);
    fichiers.setAcceptMode(QFileDialog::AcceptSave);
    auto* nom = fichiers.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(nom, nullptr);
    EXPECT_TRUE(nom->text().startsWith(QStringLiteral("&Nom de fichier")))
        << qPrintable(nom->text());
    auto* regarder = fichiers.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(regarder, nullptr);
    EXPECT_FALSE(regarder->text().contains(QStringLiteral("Look in")))
        << qPrintable(regarder->text());
}

TEST(Clavier, LanguageToLayouts) {
    // A language comes as a two-letter code in either case or as an eight-digit code. One language
    // may accept several layouts, as EN does with us and gb; "de" gives itself, and an empty text
    // gives no layout.
    const CasClavier cas[] = {
        {"FR", {"fr"}},
        {"fr", {"fr"}},
        {"0000040c", {"fr"}},
        {"AR", {"ara"}},
        {"00000401", {"ara"}},
        {"EN", {"us", "gb"}},
        {"00000409", {"us", "gb"}},
        {"de", {"de"}},
        {"", {}},
    };
    for (const CasClavier& c : cas) {
        EXPECT_EQ(DispositionsClavier(c.langue), c.dispositions) << c.langue.toStdString();
    }
}

struct CasGroupe {
    QString sortie;
    QStringList voulues;
    int groupe;
};

TEST(Clavier, GroupOfConfiguredLayout) {
    // Groups count from 0 in the order of the layout line: us is 0, ara 1, fr 2. Asking for us or
    // gb gives 0, as one match is enough. In the five-layout case fr would be number 4, past the
    // last group 3, so the answer is -1, the same as for a layout or a line that is absent.
    const QString query = "rules:      evdev\nmodel:      pc105\nlayout:     us,ara,fr\n"
                          "options:    grp:alt_shift_toggle\n";
    const CasGroupe cas[] = {
        {query, {"fr"}, 2},
        {query, {"ara"}, 1},
        {query, {"us", "gb"}, 0},
        {query, {"de"}, -1},
        {"rules: evdev\nlayout: us,de,it,es,fr\n", {"fr"}, -1}, // X has four groups only
        {"rules: evdev\nmodel: pc105\n", {"fr"}, -1},
        {"", {"fr"}, -1},
    };
    for (const CasGroupe& c : cas) {
        EXPECT_EQ(GroupeDisposition(c.sortie, c.voulues), c.groupe)
            << c.voulues.join(",").toStdString() << " in " << c.sortie.toStdString();
    }
}

} // namespace
