/*
 * Checks the bank key arithmetic and the referential of banks and agencies on small files written
 * to temporary folders. A TBankRef takes a local path and a configuration path, and settles in its
 * constructor which of the two serves; the tests then look at its origin, version, sorted lists
 * and warnings. Several tests share one fixture body, wrapped in a three-line header, so the
 * counts and line numbers they expect hang on that text. Changing a fixture line means going
 * through those numbers again.
 */
#include "TestDirs.h"
#include "UBankRef.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qtest::fileBytes;
using qtest::writeFile;

namespace {

// The two expected keys agree with this arithmetic. For 001, agency and account form
// 123456789012345, which leaves 12 when divided by 97; with two zeros appended it leaves 36, and
// 97 - 36 = 61. The bank code plays no part in this sum. For 000, the digits of 1234567 are
// weighted from the right by 4, 5, 6 and so on: 28 + 30 + 30 + 28 + 24 + 18 + 10 = 168, whose last
// two digits are 68.
TEST(CleRIB, KeysAndChecks) {
    EXPECT_EQ(TBankRef::CleRIB(QStringLiteral("001"), QStringLiteral("12345"),
                               QStringLiteral("6789012345")),
              QStringLiteral("61"));
    EXPECT_EQ(TBankRef::CleRIB(QStringLiteral("000"), QStringLiteral("00000"),
                               QStringLiteral("0001234567")),
              QStringLiteral("68"));
    struct Cas {
        const char *banque, *agence, *cle, *compte, *message;
    };
    // Each faulty row departs from the first one in a single field, so one message has one cause.
    // An empty message means accepted; the row with blanks around its codes shows that they are
    // trimmed before the check.
    const Cas cas[] = {
        {"001", "12345", "61", "6789012345", ""},
        {"001", "12345", "62", "6789012345", "Clé de Contrôle erronée"},
        {"01", "12345", "61", "6789012345", "Code Banque erroné"},
        {"001", "1234", "61", "6789012345", "Code Agence erroné"},
        {"001", "12345", "61", "678901234", "Numéro du compte erroné"},
        {" 001 ", "12345 ", "61", "6789012345", ""},
        {"000", "00000", "68", "0001234567", ""},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(VerifierRIB(QString::fromUtf8(c.banque), QString::fromUtf8(c.agence),
                              QString::fromUtf8(c.cle), QString::fromUtf8(c.compte)),
                  QString::fromUtf8(c.message))
            << c.banque << "/" << c.agence << "/" << c.compte << "/" << c.cle;
    }
}

QByteArray referentiel(const char* version, const char* corps) {
    return QByteArray("[#CV.KESO.BANK.REF.INFO]\nVERSION=") + version + "\nAUTHOR=test\n" + corps;
}

// A line counts as a record when its semicolon is the fourth character once leading blanks are
// dropped: "004 ;" and "XX;" are passed over without a warning, while "ABC;" has the right shape
// but no digits and is reported. Bank 012 has an agency and no line of its own.
const char* kCorps = "[#BANQUE]\n"
                     "002;BANQUE B;DESC B;SIEGE B;021 11 11 11;021 22 22 22\n"
                     "  001; BANQUE A ;DESC A\n"
                     "004 ;FIRST SEMICOLON NOT FOURTH;;;;\n"
                     "XX;ignored\n"
                     "[#BANQUE.AGENCE]\n"
                     "002;00020;AGENCE B2;ADR B2;16000\n"
                     "001;00011;AGENCE A11;ADR A11;16001\n"
                     "012;00001;AGENCE ORPHELINE;;\n"
                     "ABC;00001;NOT A BANK CODE;;\n"
                     "001;00010;AGENCE A10\n"
                     "002;00010;AGENCE B1;ADR B1;16002\n";

TEST(BankRef, ReadsSortsAndNamesUnknownBanks) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local.ref"));
    writeFile(local, referentiel("20100101", kCorps));
    // The folder of the second path does not exist, so no configuration copy can be made and the
    // local file itself is used.
    TBankRef ref(local, dir.filePath(QStringLiteral("absent/system.ref")));
    EXPECT_EQ(ref.Provenance(), TBankRef::Local);
    EXPECT_EQ(ref.Version(), QStringLiteral("20100101"));
    // 001 and 002 have lines of their own; 012 is added for its agency, with question marks for a
    // name.
    ASSERT_EQ(ref.NombreBanques(), 3);
    EXPECT_EQ(ref.Banque(0)->code, QStringLiteral("001"));
    EXPECT_EQ(ref.Banque(0)->nom, QStringLiteral("BANQUE A"));
    EXPECT_EQ(ref.Banque(0)->siege, QString());
    EXPECT_EQ(ref.Banque(1)->tel, QStringLiteral("021 11 11 11"));
    EXPECT_EQ(ref.Banque(1)->fax, QStringLiteral("021 22 22 22"));
    const TKESO_bankinf* inconnue = ref.BanqueParCode(QStringLiteral("012"));
    ASSERT_NE(inconnue, nullptr);
    EXPECT_EQ(inconnue->nom, QStringLiteral("???"));
    EXPECT_EQ(inconnue->description, QStringLiteral("????"));
    EXPECT_EQ(inconnue->fax, QString());
    ASSERT_EQ(ref.NombreAgences(), 5);
    QStringList cles;
    for (int i = 0; i < ref.NombreAgences(); ++i) {
        cles << ref.Agence(i)->Cle();
    }
    // A key is the three-digit bank code followed by the five-digit agency code, so sorting on it
    // groups agencies by bank.
    EXPECT_EQ(cles.join(u' '), QStringLiteral("00100010 00100011 00200010 00200020 01200001"));
    EXPECT_EQ(ref.AgenceParCle(QStringLiteral("00100011"))->adresse, QStringLiteral("ADR A11"));
    EXPECT_EQ(ref.PremiereAgence(QStringLiteral("002"))->code, QStringLiteral("00010"));
    EXPECT_EQ(ref.AgenceSuivante(QStringLiteral("00100011")), nullptr); // next is another bank's
    EXPECT_EQ(ref.AgencePrecedente(QStringLiteral("00200010")), nullptr);
    EXPECT_EQ(ref.AgenceSuivante(QStringLiteral("00200010"))->code, QStringLiteral("00020"));
}

TEST(BankRef, NewerLocalCopyReplacesTheSystemOne) {
    // A null version stands for a file that is not written. copie tells whether the configuration
    // file must end up identical to the local one.
    struct Cas {
        const char *local, *systeme;
        TBankRef::Origine origine;
        const char* version;
        bool copie;
    };
    const Cas cas[] = {
        {"20100101", "20091231", TBankRef::System, "20100101", true},
        {"20091231", "20100101", TBankRef::System, "20100101", false},
        {"20100101", nullptr, TBankRef::System, "20100101", true},
        {nullptr, "20091231", TBankRef::System, "20091231", false},
        {nullptr, nullptr, TBankRef::Aucune, "", false},
    };
    for (const Cas& c : cas) {
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("cv.keso.bank.ref"));
        // Created even when no configuration file is written, as the copy needs a folder to land
        // in.
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        const QString systeme = dir.filePath(QStringLiteral("config/cv.keso.bank.ref"));
        if (c.local) {
            writeFile(local, referentiel(c.local, kCorps));
        }
        if (c.systeme) {
            // This body has one bank and no agency, so the five agencies counted below can come
            // only from the local file.
            writeFile(systeme, referentiel(c.systeme, "[#BANQUE]\n001;VIEILLE;;;;\n"));
            // Read-only, as a copy protected by the system would be.
            QFile::setPermissions(systeme, QFile::ReadOwner);
        }
        TBankRef ref(local, systeme);
        EXPECT_EQ(ref.Provenance(), c.origine) << c.local << " " << c.systeme;
        EXPECT_EQ(ref.Version(), QString::fromLatin1(c.version));
        if (c.copie) {
            EXPECT_EQ(fileBytes(systeme), fileBytes(local));
            EXPECT_EQ(ref.NombreAgences(), 5);
        }
    }
}

TEST(BankRef, SaveWritesTheLayoutAndReadsBack) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("in.ref"));
    writeFile(local, referentiel("20100101", kCorps));
    TBankRef ref(local, dir.filePath(QStringLiteral("none.ref")));
    // The pointer leads into the referential and the record is filled in place; what is not set
    // keeps its default text, as the description read back below shows.
    TKESO_bankinf* b = ref.AjouterBanque(QStringLiteral("005"));
    b->nom = QStringLiteral("BANQUE ; NOUVELLE");
    ref.AjouterAgence(b, QStringLiteral("00500"));
    EXPECT_TRUE(ref.Modifie());
    const QString sortie = dir.filePath(QStringLiteral("out.ref"));
    ASSERT_TRUE(ref.Enregistrer(sortie));
    EXPECT_FALSE(ref.Modifie());
    const QString texte = QString::fromUtf8(fileBytes(sortie));
    const QStringList lignes = texte.split(u'\n');
    EXPECT_EQ(lignes[0], QStringLiteral("[#CV.KESO.BANK.REF.INFO]"));
    // Saving stamps the current day in place of the 20100101 that was read.
    EXPECT_EQ(lignes[1], QStringLiteral("VERSION=") +
                             QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("AUTHOR=")));
    EXPECT_EQ(lignes[3], QStringLiteral("[#BANQUE]"));
    EXPECT_TRUE(
        texte.contains(QStringLiteral("002;BANQUE B;DESC B;SIEGE B;021 11 11 11;021 22 22 22\n")));
    EXPECT_TRUE(
        texte.contains(QStringLiteral("005;00500;Nom de l'agence...;Adresse de l'agence...;\n")));
    // No temporary file left beside it (none.ref is the configuration copy made at start).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' '),
              QStringLiteral("in.ref none.ref out.ref"));

    // none.ref still holds version 20100101, so the newer file just saved takes over and its
    // additions are seen.
    TBankRef relu(sortie, dir.filePath(QStringLiteral("none.ref")));
    EXPECT_EQ(relu.NombreAgences(), 6);
    EXPECT_EQ(relu.NombreBanques(), 4);
    // A ";" in a text does not shift the fields that follow it.
    EXPECT_EQ(relu.BanqueParCode(QStringLiteral("005"))->nom, QStringLiteral("BANQUE , NOUVELLE"));
    EXPECT_EQ(relu.BanqueParCode(QStringLiteral("005"))->description,
              QStringLiteral("Description de la Banque..."));
}

// Bad referential files are refused or cut down with a warning naming the file, never read
// beyond their bounds.
TEST(BankRef, BadFilesAreBoundedNamedAndRefused) {
    // The four characters before the N's push the line past the limit. It is the body's second
    // line, hence the fifth of the file.
    const QByteArray longue = "[#BANQUE]\n001;" + QByteArray(TBankRef::kLongueurMaxLigne, 'N') +
                              "\n[#BANQUE.AGENCE]\n001;00001;A;;\n";
    QByteArray enorme = referentiel("20100101", "[#BANQUE]\n");
    while (enorme.size() <= TBankRef::kTailleMaxFichier) {
        enorme += "001;BANQUE;;;;\n";
    }
    // The two closing numbers are agencies, then banks. A file refused as a whole gives 0 and 0,
    // whereas bad lines are skipped one by one and the rest is loaded.
    const struct {
        const char* nom;
        QByteArray contenu;
        const char* avertissement; // empty: none expected
        int agences;
        int banques;
    } cas[] = {
        {"sans version", "[#CV.KESO.BANK.REF.INFO]\nAUTHOR=x\n" + QByteArray(kCorps),
         "n'a pas de ligne VERSION", 0, 0},
        {"sans en-tete", QByteArray(kCorps), "n'a pas de ligne VERSION", 0, 0},
        {"ligne trop longue", referentiel("20100101", longue.constData()),
         "(la 5e) de plus de 1024 caractères", 0, 0},
        {"trop grand", enorme, "fait plus de 4 Mo", 0, 0},
        {"codes negatifs",
         referentiel("20100101", "[#BANQUE]\n-01;MOINS UN;;;;\n001;BANQUE A;;;;\n"
                                 "[#BANQUE.AGENCE]\n-01;00001;AGENCE;;\n001;-0001;AGENCE;;\n"
                                 "001;00001;AGENCE A;;\n+01;00001;AGENCE;;\n"),
         "lignes laissées de côté : 5, 8, 9, 11", 1, 1},
        // The fixture's line "ABC;…" is told too.
        {"fixture", referentiel("20100101", kCorps), "lignes laissées de côté : 13.", 5, 3},
        {"correct",
         referentiel("20100101", "[#BANQUE]\n001;A;;;;\n[#BANQUE.AGENCE]\n001;00001;B;;\n"), "", 1,
         1},
    };
    for (const auto& c : cas) {
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("cv.keso.bank.ref"));
        writeFile(local, c.contenu);
        TBankRef ref(local, dir.filePath(QStringLiteral("config/cv.keso.bank.ref")));
        EXPECT_EQ(ref.NombreAgences(), c.agences) << c.nom;
        EXPECT_EQ(ref.NombreBanques(), c.banques) << c.nom;
        if (*c.avertissement == 0) {
            EXPECT_TRUE(ref.Avertissements().isEmpty())
                << c.nom << ": " << ref.Avertissements().join(u'|').toStdString();
            continue;
        }
        // Skipped lines share one warning: the case with signed codes lists four of them in a
        // single text.
        ASSERT_EQ(ref.Avertissements().size(), 1) << c.nom;
        const QString texte = ref.Avertissements().front();
        EXPECT_TRUE(texte.contains(QString::fromUtf8(c.avertissement)))
            << c.nom << ": " << texte.toStdString();
        EXPECT_TRUE(texte.contains(local)) << c.nom << ": names the file";
    }
}

TEST(BankRef, ShippedSampleLoads) {
    TBankRef ref(qtest::binDir() + QStringLiteral("/cv.keso.bank.ref"),
                 QStringLiteral("/nonexistent/cv.keso.bank.ref"));
    EXPECT_EQ(ref.Provenance(), TBankRef::Local);
    EXPECT_GE(ref.NombreBanques(), 10);
    EXPECT_GE(ref.NombreAgences(), 10);
    for (int i = 0; i < ref.NombreBanques(); ++i) {
        EXPECT_NE(ref.Banque(i)->nom, QStringLiteral("???")) << ref.Banque(i)->code.toStdString();
    }
}

} // namespace
