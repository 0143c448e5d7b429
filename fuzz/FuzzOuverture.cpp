// libFuzzer target: the opening of a management file (TGestionFichiers::Action_connectExecute:
// version check and conversion, every table, options, categories, the day's balances).
//
// The first byte chooses what the rest is: odd, the file's bytes themselves; even, SQL run on a
// copy of the template "fc.new" before the opening, so that the file holds unexpected tables,
// columns, types and values while staying a database. The SQL runs with bounds (length of a
// value, steps) and may not reach other files; triggers are left out, since one that loops
// would only measure SQLite.

#include "FuzzCommun.h"
#include "UCVDialogs.h"
#include "UDB.h"
#include "UGestionFichiers.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace {

// Every box is answered as cancelled, without a window.
class DialoguesMuets final : public DialogServices {
public:
    QMessageBox::StandardButton message(QWidget*, const MessageRequest& r) override {
        return (r.buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    std::optional<QString> input(QWidget*, const InputRequest&) override { return std::nullopt; }
    QString openFile(QWidget*, const FileRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileRequest&) override { return {}; }
    int execForm(QDialog&) override { return 0; }
};

QByteArray& Modele() {
    static QByteArray modele;
    return modele;
}

int Progression(void* pas) {
    return ++*static_cast<int*>(pas) > 2000;
}

// Runs `sql` on the file; statements that fail are skipped, the rest stays.
void Modifier(const QString& chemin, const QByteArray& sql) {
    const QByteArray minuscules = sql.toLower();
    for (const char* interdit : {"attach", "vacuum", "load_extension", "fts", "rtree", "trigger"}) {
        if (minuscules.contains(interdit)) {
            return;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    int pas = 0;
    sqlite3_progress_handler(db, 1000, Progression, &pas);
    const QByteArray texte = sql + '\0';
    const char* suite = texte.constData();
    while (suite && *suite && pas <= 2000) {
        sqlite3_stmt* stmt = nullptr;
        const char* apres = nullptr;
        if (sqlite3_prepare_v2(db, suite, -1, &stmt, &apres) != SQLITE_OK || apres == suite) {
            sqlite3_finalize(stmt);
            // Skip to the next statement.
            const char* pointVirgule = std::strchr(suite, ';');
            suite = pointVirgule ? pointVirgule + 1 : nullptr;
            continue;
        }
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        suite = apres;
    }
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QFile modele(QCoreApplication::applicationDirPath() + QStringLiteral("/fc.new"));
    if (!modele.open(QIODevice::ReadOnly)) {
        Constat("fc.new is not beside the fuzz target");
    }
    Modele() = modele.readAll();
    DossierFuzz();
    static DialoguesMuets muets;
    static ScopedDialogServices portee(muets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const QByteArray reste = Octets(data + 1, size - 1);
    const QString dossier = DossierFuzz() + QStringLiteral("/bases");
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    const QString chemin = dossier + QStringLiteral("/DOS1_2009.MDB");
    {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly)) {
            Constat("cannot write the management file");
        }
        f.write((data[0] & 1) ? reste : Modele());
    }
    if (!(data[0] & 1)) {
        Modifier(chemin, reste);
    }
    Tfdb module([] { return QDate(2009, 3, 17); });
    TGestionFichiers gestion(module, {}, nullptr);
    gestion.ProchainFichier = chemin;
    gestion.Action_connectExecute();
    gestion.Deconnecter();
    return 0;
}
