/*
 * Copies an Access file into a new SQLite file, either in the calling process or in a forked child
 * that can crash, run away or be killed without harming the caller. CopierAccessVersSqlite does
 * the copying: it checks the tables, opens the copy and writes every chosen table in one
 * transaction. CopierAccessIsole forks, and the child runs that same function under memory and CPU
 * limits, turning its progress and result into tab-separated lines on a pipe. The parent rebuilds
 * a TLectureAccess from these lines, gathers the library's warnings from a second pipe, and passes
 * a stop from the caller on as a kill. Success needs both the final OK line and exit code 0.
 */
#include "ULectureIsolee.h"

#include "SqlDialecte.h"
#include "SqliteHandles.h"
#include "UJetLecture.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That call sits in a
// nested #if because a preprocessor without it could not parse it. Enfant reads the constant to
// decide whether to bound its memory.
constexpr bool kSousAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSousAddressSanitizer = true;
#else
constexpr bool kSousAddressSanitizer = false;
#endif
#else
constexpr bool kSousAddressSanitizer = false;
#endif

using Requete = SqliteStatement;

// The cause of a failed write of the copy, as the reason's first field ("N\t...") so that it
// crosses the pipe from the reading process.
QString EcritureImpossible(sqlite3* db) {
    // The SQLite code and the system's errno are both taken, so that the cause can rest on what
    // the operating system said as well as on SQLite's own result.
    const CauseEchec cause = CauseDeSqlite(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
    const char* fichier = sqlite3_db_filename(db, "main");
    return QString::number(int(cause)) + u'\t' + QStringLiteral("écriture impossible : ") +
           CauseFrancaise(cause, QString::fromUtf8(fichier ? fichier : ""),
                          QString::fromUtf8(sqlite3_errmsg(db)));
}

// Runs one or several statements separated by semicolons, stopping at the first that fails.
// `raison` is written only on failure, so an earlier text survives a success.
bool Executer(sqlite3* db, const QString& sql, QString& raison) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        raison = EcritureImpossible(db);
        return false;
    }
    return true;
}

// Binds by the type the variant holds. Only LongLong, Double and QByteArray keep their own storage
// class; anything else, a plain int included, goes in as UTF-8 text. Null is tested first, since a
// null variant may still carry a type and would otherwise be bound as 0 or an empty text.
int Lier(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull()) {
        return sqlite3_bind_null(st, i);
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy: the byte array dies on return, before
        // the statement is stepped.
        return sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(st, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// Rows between two progress reports.
constexpr qint64 kPas = 2000;

} // namespace

// Each early return leaves `ok` false, and a copy already begun stays on disk half written;
// CopierAccessIsole removes it, a direct caller has to do so itself.
TLectureAccess CopierAccessVersSqlite(const QString& source, const QString& copie,
                                      const QStringList& seules, const TAvanceLecture& avance) {
    TLectureAccess r;
    TLecteurJet lecteur;
    if (!lecteur.Ouvrir(source, r.raison)) {
        r.format = lecteur.Format();
        r.echec = lecteur.FormatPlusRecent() ? EchecLecture::FormatRecent : EchecLecture::Endommage;
        return r;
    }
    r.format = lecteur.Format();
    if (!lecteur.Table(QStringLiteral("STOCK")) && !lecteur.Table(QStringLiteral("ARTICLES"))) {
        r.raison = QStringLiteral("fichier Access d'une autre application (ni table STOCK ni "
                                  "table ARTICLES)");
        r.echec = EchecLecture::AutreApplication;
        return r;
    }
    // From here a failure is the copy's, unless the reading itself says otherwise.
    r.echec = EchecLecture::Ecriture;
    // Only addresses are kept, so the tables must stay in place inside `lecteur` until the copy
    // loop ends. `total` counts the chosen tables alone, so progress is measured against what will
    // really be copied.
    QVector<const TTableJet*> tables;
    qint64 total = 0;
    for (const TTableJet& t : lecteur.Tables()) {
        if (seules.isEmpty() || seules.contains(t.nom, Qt::CaseInsensitive)) {
            tables << &t;
            total += t.lignes;
        }
    }
    sqlite3* brut = nullptr;
    // An earlier copy must go first: SQLite would open it as it is, and "create table" would fail
    // on the tables already there.
    QFile::remove(copie);
    sqlite3_open_v2(QFile::encodeName(copie).constData(), &brut,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDb db(brut);
    // sqlite3_open_v2 can hand back a handle even when it fails, so the error code is tested as
    // well as the pointer.
    if (!db || sqlite3_errcode(brut) != SQLITE_OK) {
        r.raison = QStringLiteral("copie de travail impossible à créer: %1").arg(copie);
        return r;
    }
    // A working copy: it is thrown away if anything fails, so no journal is needed.
    if (!Executer(brut, QStringLiteral("pragma journal_mode=off; pragma synchronous=off; begin"),
                  r.raison)) {
        return r;
    }
    qint64 faites = 0;
    // This first report comes before any row and carries the total; Enfant relies on it to send
    // its N line. A stop here leaves the reason empty.
    if (avance && !avance(QString(), 0, total)) {
        return r;
    }
    for (const TTableJet* t : tables) {
        // Columns and placeholders are built side by side, one mark per column: a table of three
        // columns gives "values(?,?,?)", filled by position in the order of `colonnes`.
        QStringList cols, marques;
        for (const TColonneJet& c : t->colonnes) {
            cols << IdentifiantSQL(c.nom) + u' ' + c.typeDeclare;
            marques << QStringLiteral("?");
        }
        if (!Executer(
                brut,
                QStringLiteral("create table %1 (%2)").arg(IdentifiantSQL(t->nom), cols.join(u',')),
                r.raison)) {
            return r;
        }
        sqlite3_stmt* brute = nullptr;
        sqlite3_prepare_v2(brut,
                           QStringLiteral("insert into %1 values(%2)")
                               .arg(IdentifiantSQL(t->nom), marques.join(u','))
                               .toUtf8()
                               .constData(),
                           -1, &brute, nullptr);
        Requete ins(brute);
        if (!ins) {
            r.raison = EcritureImpossible(brut);
            return r;
        }
        TBilanTable bilan;
        bilan.nom = t->nom;
        if (avance && !avance(t->nom, faites, total)) {
            return r;
        }
        // Tells that the row callback itself ended the table, on a failed insert or a stop by the
        // caller, as opposed to a reading that failed.
        bool arrete = false;
        const bool lu = lecteur.Lire(
            *t,
            [&](const TLigneJet& ligne) {
                // A statement that has been stepped must be reset before it can be bound again.
                // SQLite numbers parameters from 1, hence i + 1 below.
                sqlite3_reset(ins.get());
                for (int i = 0; i < ligne.size(); ++i) {
                    Lier(ins.get(), i + 1, ligne[i]);
                }
                if (sqlite3_step(ins.get()) != SQLITE_DONE) {
                    r.raison = EcritureImpossible(brut);
                    arrete = true;
                    return false;
                }
                // Counted only once the insert has succeeded. `faites` runs on across tables:
                // after a table of 1800 rows, the next report falls on row 200 of the following
                // one.
                ++bilan.lues;
                ++faites;
                if (avance && faites % kPas == 0 && !avance(t->nom, faites, total)) {
                    arrete = true;
                    return false;
                }
                return true;
            },
            r.raison);
        if (!lu) {
            r.echec = EchecLecture::Endommage;
        }
        if (!lu || arrete) {
            return r;
        }
        // Equal by construction: a row that could not be inserted has already made the function
        // return.
        bilan.ecrites = bilan.lues;
        r.tables << bilan;
    }
    // The copy counts as good only after this commit, which can still fail.
    if (!Executer(brut, QStringLiteral("commit"), r.raison)) {
        return r;
    }
    if (avance) {
        // The answer is ignored: everything is committed, so there is nothing left to stop.
        avance(QString(), faites, total);
    }
    r.ok = true;
    r.echec = EchecLecture::Aucun;
    return r;
}

namespace {

// Lines of libmdb's own output passed on, and the length of each.
constexpr int kLignesJournal = 20;
// Counted in bytes, before the text is decoded.
constexpr int kLongueurJournal = 200;

// The child's report, one line each: "N\ttotal", "P\ttable\tdone", "B\ttable\trows",
// "F\tformat", then "OK" or "K\tkind" and "E\treason". Its standard error (libmdb's own
// warnings) comes through a pipe of its own.
void Ecrire(int fd, const QString& ligne) {
    const QByteArray b = ligne.toUtf8() + '\n';
    // write() may take only part of the line, so the loop goes on from the first byte not yet
    // sent.
    qsizetype fait = 0;
    while (fait < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + fait, size_t(b.size() - fait));
        if (n <= 0) {
            return;
        }
        fait += n;
    }
}

// Keeps the first lines of libmdb's output; the rest is read and dropped, so that a reader
// that warns without end neither blocks on a full pipe nor fills a disk.
void Journal(QByteArray& recu, bool fin, QStringList& journal) {
    qsizetype i;
    // Takes complete lines; with `fin`, a last line without a newline is taken too. Lines beyond
    // the limit are still removed from `recu`, only not kept.
    while ((i = recu.indexOf('\n')) >= 0 || (fin && !recu.isEmpty())) {
        const QByteArray l = i >= 0 ? recu.left(i) : recu;
        recu.remove(0, i >= 0 ? i + 1 : recu.size());
        const QString t = QString::fromLocal8Bit(l.left(kLongueurJournal)).trimmed();
        if (!t.isEmpty() && journal.size() < kLignesJournal) {
            journal << t;
        }
    }
    // An unfinished line keeps only its first bytes, so the buffer stays bounded even if no
    // newline ever comes.
    if (recu.size() > kLongueurJournal) {
        recu.truncate(kLongueurJournal);
    }
}

// Runs in the child and never returns. Both descriptors are the write ends of the parent's pipes.
[[noreturn]] void Enfant(int fd, int erreurs, const QString& source, const QString& copie,
                         const QStringList& seules) {
    // libmdb tells what it finds wrong on the standard error: kept for the report, rather than
    // shown on the user's terminal before our message.
    ::dup2(erreurs, STDERR_FILENO);
    ::close(erreurs);
    // A damaged file must not make the reader take the whole machine. AddressSanitizer maps
    // terabytes of shadow memory up front: under it the bound is left to the sanitizer.
    if (!kSousAddressSanitizer) {
        // 4 GiB of address space, 4 x 2^30 = 4294967296 bytes. The cast comes before the shift
        // because 4 << 30 does not fit in a 32-bit int.
        const rlim_t memoire = rlim_t(4) << 30;
        const rlimit lim{memoire, memoire};
        setrlimit(RLIMIT_AS, &lim);
    }
    // Nor loop for ever: a whole year reads in seconds.
    const rlimit cpu{900, 900};
    setrlimit(RLIMIT_CPU, &cpu);
    // Minus one means that nothing has been reported yet, so the total is sent once, before the
    // first P line.
    qint64 dernier = -1;
    const TLectureAccess r = CopierAccessVersSqlite(
        source, copie, seules, [&](const QString& table, qint64 faites, qint64 total) {
            if (dernier < 0) {
                Ecrire(fd, QStringLiteral("N\t%1").arg(total));
            }
            dernier = faites;
            Ecrire(fd, QStringLiteral("P\t%1\t%2").arg(table, QString::number(faites)));
            // The child never stops by itself; the parent kills it when the caller asks for a
            // stop.
            return true;
        });
    Ecrire(fd, QStringLiteral("F\t") + r.format);
    for (const TBilanTable& b : r.tables) {
        Ecrire(fd, QStringLiteral("B\t%1\t%2").arg(b.nom, QString::number(b.lues)));
    }
    if (!r.ok) {
        Ecrire(fd, QStringLiteral("K\t%1").arg(int(r.echec)));
    }
    // This line comes last. A write failure gives "E", the cause number, then the text, which the
    // parent takes apart again.
    Ecrire(fd, r.ok ? QStringLiteral("OK") : QStringLiteral("E\t") + r.raison);
    ::close(fd);
    // _exit skips the exit handlers and the stdio buffers inherited from the parent, which would
    // otherwise run or be flushed a second time.
    _exit(r.ok ? 0 : 3);
}

} // namespace

TLectureAccess CopierAccessIsole(const QString& source, const QString& copie,
                                 const QStringList& seules, const TAvanceLecture& avance) {
    TLectureAccess r;
    int tube[2];
    int erreurs[2];
    if (::pipe(tube) != 0) {
        r.raison = QStringLiteral("lecture impossible (tube: %1)").arg(strerror(errno));
        return r;
    }
    if (::pipe(erreurs) != 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        r.raison = QStringLiteral("lecture impossible (tube: %1)").arg(strerror(errno));
        return r;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int f : {tube[0], tube[1], erreurs[0], erreurs[1]}) {
            ::close(f);
        }
        r.raison = QStringLiteral("lecture impossible (processus: %1)").arg(strerror(errno));
        return r;
    }
    if (pid == 0) {
        ::close(tube[0]);
        ::close(erreurs[0]);
        // Does not return, so the code below runs in the parent only. There the write ends must be
        // closed, or the reads would never see the end of the pipes.
        Enfant(tube[1], erreurs[1], source, copie, seules);
    }
    ::close(tube[1]);
    ::close(erreurs[1]);
    QByteArray recu, recuErreurs;
    qint64 total = 0;
    bool fini = false, arrete = false;
    char tampon[4096];
    QString tableEnCours;
    qint64 faites = 0;
    // Becomes -1 once the warnings pipe is closed; poll then watches the report pipe alone.
    int sortie = erreurs[0];
    QElapsedTimer depuisAvance;
    depuisAvance.start();
    for (;;) {
        // A reader that says nothing for a while, or only warns without end, is still shown
        // and can still be stopped.
        pollfd attente[2] = {{tube[0], POLLIN, 0}, {sortie, POLLIN, 0}};
        const int pret = ::poll(attente, sortie >= 0 ? 2 : 1, 250);
        if (pret < 0 && errno == EINTR) {
            continue;
        }
        // The clock is tested as well as the timeout, because a steady flow of warnings keeps poll
        // from ever timing out.
        if (pret == 0 || depuisAvance.elapsed() >= 250) {
            depuisAvance.restart();
            if (avance && !avance(tableEnCours, faites, total)) {
                arrete = true;
                ::kill(pid, SIGKILL);
                break;
            }
            if (pret == 0) {
                continue;
            }
        }
        if (pret > 0 && sortie >= 0 && attente[1].revents != 0) {
            const ssize_t n = ::read(sortie, tampon, sizeof tampon);
            if (n > 0) {
                recuErreurs.append(tampon, n);
                Journal(recuErreurs, false, r.journal);
            } else if (n == 0 || errno != EINTR) {
                ::close(sortie);
                sortie = -1;
            }
            // Only warnings were ready: reading the report pipe now would block, and the caller
            // could no longer stop the reading.
            if (attente[0].revents == 0) {
                continue;
            }
        }
        // A failed poll is treated as a failed read, so both leave the loop by the same test. Zero
        // means that the child has closed its end.
        const ssize_t n = pret < 0 ? -1 : ::read(tube[0], tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        recu.append(tampon, n);
        qsizetype fin;
        // A read may end in the middle of a line or of a UTF-8 character, so only complete lines
        // are decoded and the rest waits in `recu`.
        while (!arrete && (fin = recu.indexOf('\n')) >= 0) {
            const QString ligne = QString::fromUtf8(recu.left(fin));
            recu.remove(0, fin + 1);
            const QStringList p = ligne.split(u'\t');
            if (p[0] == QLatin1String("N") && p.size() == 2) {
                total = p[1].toLongLong();
            } else if (p[0] == QLatin1String("P") && p.size() == 3) {
                tableEnCours = p[1];
                faites = p[2].toLongLong();
                if (avance && !avance(tableEnCours, faites, total)) {
                    arrete = true;
                }
            } else if (p[0] == QLatin1String("F") && p.size() == 2) {
                r.format = p[1];
            } else if (p[0] == QLatin1String("B") && p.size() == 3) {
                TBilanTable b;
                b.nom = p[1];
                b.lues = p[2].toLongLong();
                b.ecrites = b.lues;
                r.tables << b;
            } else if (p[0] == QLatin1String("K") && p.size() == 2) {
                const int k = p[1].toInt();
                // Only 1 to 4, the declared failures, are accepted, so the cast cannot yield a
                // value outside the enum.
                if (k > int(EchecLecture::Aucun) && k <= int(EchecLecture::Ecriture)) {
                    r.echec = EchecLecture(k);
                }
            } else if (p[0] == QLatin1String("E") && p.size() >= 2) {
                r.raison = ligne.mid(2);
                bool numero = false;
                const int cause = p[1].toInt(&numero);
                // A leading number followed by a further field is the cause put there by
                // EcritureImpossible. Any other reason keeps the whole text after "E" and its tab.
                if (numero && p.size() >= 3) {
                    r.cause = CauseEchec(cause);
                    r.raison = ligne.section(u'\t', 2);
                }
            } else if (p[0] == QLatin1String("OK")) {
                fini = true;
            }
        }
        if (arrete) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(tube[0]);
    // What is left of libmdb's output once the child is gone.
    if (sortie >= 0) {
        // After a stop nobody needs the remaining warnings; otherwise they are read until the pipe
        // ends.
        if (!arrete) {
            ssize_t n;
            while ((n = ::read(sortie, tampon, sizeof tampon)) > 0 || (n < 0 && errno == EINTR)) {
                if (n > 0) {
                    recuErreurs.append(tampon, n);
                    Journal(recuErreurs, false, r.journal);
                }
            }
        }
        ::close(sortie);
    }
    Journal(recuErreurs, true, r.journal);
    int statut = 0;
    // Retried when a signal interrupts it, so that the child is reaped and `statut` is filled in.
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    // Tested first: a stop ends the child by SIGKILL, which the next branch would report as a
    // damaged file.
    if (arrete) {
        r.raison.clear();
        r.echec = EchecLecture::Aucun;
    } else if (WIFSIGNALED(statut)) {
        r.echec = EchecLecture::Endommage;
        r.raison = QStringLiteral("fichier Access endommagé: sa lecture s'est arrêtée net "
                                  "(signal %1)")
                       .arg(WTERMSIG(statut));
    } else if (fini && WIFEXITED(statut) && WEXITSTATUS(statut) == 0) {
        r.ok = true;
    } else if (r.raison.isEmpty()) {
        r.echec = EchecLecture::Endommage;
        r.raison = QStringLiteral("fichier Access endommagé: sa lecture s'est arrêtée (code %1)")
                       .arg(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1);
    }
    // A copy that did not succeed must not be taken for a usable one, so the tables already
    // reported are dropped with the file.
    if (!r.ok) {
        r.tables.clear();
        QFile::remove(copie);
        QFile::remove(copie + QStringLiteral("-journal"));
    }
    return r;
}
