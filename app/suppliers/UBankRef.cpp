/*
 * Keeps a directory of banks and their agencies in memory, loaded from a semicolon-separated text
 * file, edited, then written back, and checks the parts of an account identity. Construction
 * compares the versions of a local and a system copy, refreshes the system one when the local is
 * newer, and loads the result. Records are held by unique pointers, so their addresses survive
 * sorting, and agencies point to their bank. Two key lists run parallel to the record lists:
 * lookups turn a key into a position, so adding or removing a record must keep both in step.
 */
#include "UBankRef.h"

#include "UCVFichiers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
TBankRef*& Courante() {
    static TBankRef* courante = nullptr;
    return courante;
}

// Fields cut at each ";", the rest after each cut trimmed; missing fields are empty.
QStringList Champs(const QString& ligne, int nombre) {
    QStringList champs = ligne.split(u';');
    for (QString& c : champs) {
        c = c.trimmed();
    }
    // Extra fields are kept, so a caller can index up to nombre - 1 whatever the line holds:
    // "001;X" asked for 6 gets four empty ones.
    while (champs.size() < nombre) {
        champs << QString();
    }
    return champs;
}

const QString kInfo = QStringLiteral("[#CV.KESO.BANK.REF.INFO]");
const QString kBanques = QStringLiteral("[#BANQUE]");
const QString kAgences = QStringLiteral("[#BANQUE.AGENCE]");

QString Nom(const QString& chemin) {
    return QStringLiteral("Le référentiel bancaire %1").arg(QDir::toNativeSeparators(chemin));
}

// The lines of a referential file, trimmed; nothing (and `erreur` set) when the file cannot be
// read or goes past the bounds. The file is never read beyond its bound.
std::optional<QStringList> Lignes(const QString& chemin, QString* erreur) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that does not exist is no error: erreur stays untouched and the constructor gives
        // no warning.
        if (erreur && QFileInfo::exists(chemin)) {
            *erreur = Nom(chemin) + QStringLiteral(" ne peut pas être lu : ") + f.errorString();
        }
        return std::nullopt;
    }
    const QByteArray octets = LireAuPlus(f, TBankRef::kTailleMaxFichier);
    if (octets.size() > TBankRef::kTailleMaxFichier) {
        if (erreur) {
            *erreur = Nom(chemin) + QStringLiteral(" fait plus de %1 Mo : il est ignoré.")
                                        .arg(TBankRef::kTailleMaxFichier >> 20);
        }
        return std::nullopt;
    }
    QStringList lignes;
    qsizetype debut = 0;
    while (debut < octets.size()) {
        qsizetype fin = octets.indexOf('\n', debut);
        if (fin < 0) {
            fin = octets.size();
        }
        // Measured in bytes before decoding, so an accented letter in UTF-8 counts more than once.
        if (fin - debut > TBankRef::kLongueurMaxLigne) {
            if (erreur) {
                *erreur = Nom(chemin) +
                          QStringLiteral(" a une ligne (la %1e) de plus de %2 caractères : il est "
                                         "ignoré.")
                              .arg(lignes.size() + 1)
                              .arg(TBankRef::kLongueurMaxLigne);
            }
            return std::nullopt;
        }
        // Trimming also drops the carriage return of a Windows line end, so the section headers
        // compare equal.
        lignes << QString::fromUtf8(octets.constData() + debut, fin - debut).trimmed();
        debut = fin + 1;
    }
    return lignes;
}

// The version: the text after "=" of the line that follows the information header, when it
// begins with "VERSION".
QString VersionDe(const QStringList& lignes) {
    for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
        if (lignes[i] == kInfo) {
            const QString& ligne = lignes[i + 1];
            return ligne.startsWith(QStringLiteral("VERSION")) ? ligne.mid(ligne.indexOf(u'=') + 1)
                                                               : QString();
        }
    }
    return {};
}

bool QueDesChiffres(const QString& texte) {
    return !texte.isEmpty() &&
           std::all_of(texte.begin(), texte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

QString NomReferentiel() {
    return QStringLiteral("cv.keso.bank.ref");
}

// The new instance becomes current at once and remembers the one before it, so nested instances
// restore each other when destroyed in reverse order.
TBankRef::TBankRef(const QString& local, const QString& systeme) : m_precedente(Courante()) {
    Courante() = this;
    QString vLocal;
    QString vSysteme;
    for (const auto& [chemin, version] :
         {std::pair{&local, &vLocal}, std::pair{&systeme, &vSysteme}}) {
        QString erreur;
        if (const auto lignes = Lignes(*chemin, &erreur)) {
            *version = VersionDe(*lignes);
            if (version->isEmpty()) {
                m_avertissements << Nom(*chemin) +
                                        QStringLiteral(" n'a pas de ligne VERSION après %1 : il "
                                                       "est ignoré.")
                                            .arg(kInfo);
            }
        } else if (!erreur.isEmpty()) {
            m_avertissements << erreur;
        }
    }
    if (vLocal.isEmpty() && vSysteme.isEmpty()) {
        return;
    }
    // Versions compare as text, which follows date order for the yyyyMMdd form written by
    // Enregistrer: "20240201" is greater than "20240115". A missing system file has an empty
    // version, so any local version wins and is copied.
    if (vLocal > vSysteme) {
        OterAttributs(systeme);
        CopierFichier(local, systeme);
        vSysteme = LireVersion(systeme);
    }
    // When the copy could not create the system file, the local one is loaded instead.
    if (QFileInfo::exists(systeme)) {
        m_origine = System;
        if (!Charger(systeme)) {
            m_origine = Aucune;
        }
    } else if (QFileInfo::exists(local)) {
        m_origine = Local;
        if (!Charger(local)) {
            m_origine = Aucune;
        }
    }
}

TBankRef::TBankRef()
    : TBankRef(DossierProgramme() + u'/' + NomReferentiel(),
               DossierWindows() + u'/' + NomReferentiel()) {}

// An instance that is no longer current leaves the pointer alone, since another one holds it.
TBankRef::~TBankRef() {
    if (Courante() == this) {
        Courante() = m_precedente;
    }
}

TBankRef& TBankRef::Instance() {
    if (!Courante()) {
        // Made on first use when the program did not create it; lives to the end.
        static std::unique_ptr<TBankRef> programme;
        programme = std::make_unique<TBankRef>();
        programme->m_precedente = nullptr;
    }
    return *Courante();
}

QString TBankRef::LireVersion(const QString& chemin) {
    const auto lignes = Lignes(chemin, nullptr);
    return lignes ? VersionDe(*lignes) : QString();
}

void TBankRef::Vider() {
    m_agences.clear();
    m_banques.clear();
    m_codesBanques.clear();
    m_clesAgences.clear();
    m_version.clear();
    m_chemin.clear();
    m_modifie = false;
}

TKESO_bankinf* TBankRef::BanqueOuInconnue(const QString& code) {
    if (TKESO_bankinf* b = BanqueParCode(code)) {
        return b;
    }
    // An agency of a bank the file does not describe still gets its bank.
    auto b = std::make_unique<TKESO_bankinf>();
    b->code = code;
    b->nom = QStringLiteral("???");
    b->description = b->siege = b->tel = QStringLiteral("????");
    m_banques.push_back(std::move(b));
    // Kept in step by hand: Trier runs only after the whole file is read, and the next agency of
    // this bank must already find it.
    m_codesBanques << code;
    return m_banques.back().get();
}

// Empties the directory first, so a file that cannot be read leaves it empty, not with its former
// content. Earlier warnings are kept across the call.
bool TBankRef::Charger(const QString& chemin) {
    Vider();
    QString erreur;
    const auto lignes = Lignes(chemin, &erreur);
    if (!lignes) {
        if (!erreur.isEmpty()) {
            m_avertissements << erreur;
        }
        return false;
    }
    m_chemin = chemin;
    m_version = VersionDe(*lignes);
    QStringList refusees;
    enum { Rien, Banques, Agences } section = Rien;
    for (qsizetype n = 0; n < lignes->size(); ++n) {
        const QString& ligne = lignes->at(n);
        if (ligne == kBanques) {
            section = Banques;
            continue;
        }
        if (ligne == kAgences) {
            section = Agences;
            continue;
        }
        // Only lines whose first ";" is the fourth character, inside a section, are taken as
        // records; blank lines and the version line fall out here.
        if (ligne.indexOf(u';') != 3 || section == Rien) {
            continue;
        }
        const QStringList c = Champs(ligne, section == Banques ? 6 : 5);
        const QString code = c[0].left(3);
        // A code that is not made of digits ("-01") can match no account identity.
        if (!QueDesChiffres(code) || code.size() != 3 ||
            (section == Agences && !QueDesChiffres(c[1].left(5)))) {
            refusees << QString::number(n + 1);
            continue;
        }
        if (section == Banques) {
            // A bank listed twice keeps its one record and takes the later line's fields. So does
            // a placeholder made for an agency read earlier, whose pointer to the bank stays
            // valid.
            TKESO_bankinf* b = BanqueParCode(code);
            if (!b) {
                m_banques.push_back(std::make_unique<TKESO_bankinf>());
                b = m_banques.back().get();
                m_codesBanques << code;
            }
            *b = TKESO_bankinf{code, c[1], c[2], c[3], c[4], c[5]};
        } else {
            auto a = std::make_unique<TKESO_Agenceinf>();
            a->banque = BanqueOuInconnue(code);
            a->code = c[1].left(5);
            a->nom = c[2];
            a->adresse = c[3];
            a->codePostal = c[4];
            m_agences.push_back(std::move(a));
        }
    }
    if (!refusees.isEmpty()) {
        m_avertissements << Nom(chemin) +
                                QStringLiteral(" a des codes de banque ou d'agence qui ne sont pas "
                                               "faits de chiffres ; lignes laissées de côté : %1.")
                                    .arg(refusees.join(QStringLiteral(", ")));
    }
    Trier();
    return true;
}

// Puts the agencies of one bank next to each other in code order, which PremiereAgence and the
// neighbour lookups rely on. The sort is stable, so among agencies with the same key the first in
// the file is the one a lookup finds.
void TBankRef::Trier() {
    std::stable_sort(m_banques.begin(), m_banques.end(),
                     [](const auto& a, const auto& b) { return a->code < b->code; });
    std::stable_sort(m_agences.begin(), m_agences.end(), [](const auto& a, const auto& b) {
        return a->banque->code + u';' + a->code < b->banque->code + u';' + b->code;
    });
    m_codesBanques.clear();
    for (const auto& b : m_banques) {
        m_codesBanques << b->code;
    }
    m_clesAgences.clear();
    for (const auto& a : m_agences) {
        m_clesAgences << a->Cle();
    }
}

namespace {
// A ";" inside a text would shift every later field of its line when read back.
QString Ligne(QStringList champs) {
    for (QString& c : champs) {
        c.replace(u';', u',');
    }
    return champs.join(u';');
}
} // namespace

// QSaveFile writes to a temporary file and replaces the target at commit, so a failed save leaves
// the old file as it was. The version, path and modified mark change only after success.
bool TBankRef::Enregistrer(const QString& chemin) {
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    const QString version = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QTextStream out(&f);
    out << kInfo << '\n'
        << "VERSION=" << version << '\n'
        << "AUTHOR=Qorda - exemple de referentiel" << '\n'
        << kBanques << '\n';
    for (const auto& b : m_banques) {
        out << Ligne({b->code, b->nom, b->description, b->siege, b->tel, b->fax}) << '\n';
    }
    out << kAgences << '\n';
    for (const auto& a : m_agences) {
        out << Ligne({a->banque->code, a->code, a->nom, a->adresse, a->codePostal}) << '\n';
    }
    out.flush();
    if (!f.commit()) {
        return false;
    }
    m_version = version;
    m_chemin = chemin;
    m_modifie = false;
    return true;
}

// Out-of-range positions give null, so the -1 that indexOf returns for an unknown key becomes a
// null record in the lookups built on this.
TKESO_bankinf* TBankRef::Banque(int position) const {
    return position >= 0 && position < NombreBanques() ? m_banques[std::size_t(position)].get()
                                                       : nullptr;
}

TKESO_bankinf* TBankRef::BanqueParCode(const QString& code) const {
    return Banque(int(m_codesBanques.indexOf(code)));
}

TKESO_Agenceinf* TBankRef::Agence(int position) const {
    return position >= 0 && position < NombreAgences() ? m_agences[std::size_t(position)].get()
                                                       : nullptr;
}

TKESO_Agenceinf* TBankRef::AgenceParCle(const QString& cle) const {
    return Agence(int(m_clesAgences.indexOf(cle)));
}

TKESO_Agenceinf* TBankRef::PremiereAgence(const QString& banque) const {
    for (const auto& a : m_agences) {
        if (a->banque->code == banque) {
            return a.get();
        }
    }
    return nullptr;
}

// The key is the bank code followed by the agency code. The bank is compared because the neighbour
// in the list may belong to another bank; the first agency of a bank has no predecessor.
TKESO_Agenceinf* TBankRef::AgencePrecedente(const QString& cle) const {
    const int i = int(m_clesAgences.indexOf(cle));
    TKESO_Agenceinf* p = Agence(i - 1);
    return i > 0 && p && p->banque->code == cle.left(3) ? p : nullptr;
}

TKESO_Agenceinf* TBankRef::AgenceSuivante(const QString& cle) const {
    const int i = int(m_clesAgences.indexOf(cle));
    // An unknown key gives -1, and -1 + 1 would be the first agency of the list: the test keeps it
    // out.
    TKESO_Agenceinf* s = i >= 0 ? Agence(i + 1) : nullptr;
    return s && s->banque->code == cle.left(3) ? s : nullptr;
}

// An existing bank is returned unchanged and without setting the modified mark. A new one gets
// placeholder texts; its pointer stays valid through the sort, although its position may change.
TKESO_bankinf* TBankRef::AjouterBanque(const QString& code) {
    if (TKESO_bankinf* b = BanqueParCode(code)) {
        return b;
    }
    auto b = std::make_unique<TKESO_bankinf>();
    b->code = code;
    b->nom = QStringLiteral("Nom de la Banque...");
    b->description = QStringLiteral("Description de la Banque...");
    TKESO_bankinf* r = b.get();
    m_banques.push_back(std::move(b));
    Trier();
    m_modifie = true;
    return r;
}

// The bank must be a non-null record of this directory, since the agency keeps the pointer and
// Trier reads its code.
TKESO_Agenceinf* TBankRef::AjouterAgence(TKESO_bankinf* banque, const QString& code) {
    if (TKESO_Agenceinf* a = AgenceParCle(banque->code + code)) {
        return a;
    }
    auto a = std::make_unique<TKESO_Agenceinf>();
    a->banque = banque;
    a->code = code;
    a->nom = QStringLiteral("Nom de l'agence...");
    a->adresse = QStringLiteral("Adresse de l'agence...");
    TKESO_Agenceinf* r = a.get();
    m_agences.push_back(std::move(a));
    Trier();
    m_modifie = true;
    return r;
}

void TBankRef::SupprimerAgence(TKESO_Agenceinf* agence) {
    std::erase_if(m_agences, [agence](const auto& a) { return a.get() == agence; });
    Trier();
    m_modifie = true;
}

void TBankRef::SupprimerBanque(TKESO_bankinf* banque) {
    // Agencies go first because they point to the bank: Trier would read its code through a freed
    // pointer if one stayed.
    std::erase_if(m_agences, [banque](const auto& a) { return a->banque == banque; });
    std::erase_if(m_banques, [banque](const auto& b) { return b.get() == banque; });
    Trier();
    m_modifie = true;
}

// Returns an empty text when all is right, else the first error found, in the order bank, agency,
// account, key. Only lengths are checked here before the key is computed: 3, 5 and 10 characters
// after trimming, so " 001 " passes as a bank code and "01" does not.
QString VerifierRIB(const QString& banque, const QString& agence, const QString& cle,
                    const QString& compte) {
    const QString b = banque.trimmed(), a = agence.trimmed(), k = cle.trimmed(),
                  c = compte.trimmed();
    if (b.size() != 3) {
        return QStringLiteral("Code Banque erroné");
    }
    if (a.size() != 5) {
        return QStringLiteral("Code Agence erroné");
    }
    if (c.size() != 10) {
        return QStringLiteral("Numéro du compte erroné");
    }
    if (CleRIB(b, a, c) != k) {
        return QStringLiteral("Clé de Contrôle erronée");
    }
    return {};
}
