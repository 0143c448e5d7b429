/*
 * Reads and writes one SQLite table through prepared statements. DefinirChamps takes the columns
 * from the schema, PreparerLecture builds the select, and ChargerLignes binds the master's key and
 * the filter's values to it and returns the rows. Append and Edit fill m_buffer and m_changed;
 * Post checks them, writes the changed columns inside a savepoint and reloads. A detail listens to
 * its master's signals and reloads in MasterChanged. The prepared select in m_lecture is shared by
 * these readings and is dropped when the index or the link changes.
 */
#include "TTable.h"

#include "EDatabaseError.h"
#include "FiltreExpression.h"
#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "TDatabase.h"

#include <QRegularExpression>

#include <algorithm>

// The first test that matches wins, so their order matters. TEXT(50) gives String with size 50;
// NUMERIC(10,2) first reads 10 but ends as Float with size 0, since only texts keep a size.
TFieldType TypeDeclare(const QString& declared, int* size) {
    const QString t = declared.trimmed().toUpper();
    *size = 0;
    static const QRegularExpression taille(QStringLiteral("\\(\\s*(\\d+)"));
    if (const auto m = taille.match(t); m.hasMatch()) {
        *size = m.captured(1).toInt();
    }
    if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB") || t.contains(u"MEMO")) {
        return TFieldType::String;
    }
    *size = 0;
    // Must come before the INT test, which SMALLINT would also pass.
    if (t.startsWith(u"SMALLINT") || t.startsWith(u"SHORT")) {
        return TFieldType::SmallInt;
    }
    if (t.contains(u"INT") || t == u"LONG" || t == u"COUNTER") {
        return TFieldType::Integer;
    }
    if (t.contains(u"DATE") || t.contains(u"TIME")) {
        return TFieldType::Date;
    }
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB") || t.contains(u"NUM") ||
        t.contains(u"DEC") || t.contains(u"CURRENCY")) {
        return TFieldType::Float;
    }
    // Reached by a type that no test recognises, such as BLOB or an empty declaration.
    return TFieldType::Unknown;
}

// Only the sign of the result counts: a null against a text gives 0 - 2 = -2.
int ComparerValeurs(const QVariant& a, const QVariant& b) {
    // SQLite's order: empty values, then numbers, then texts (dates are texts there).
    const auto rang = [](const QVariant& v) {
        if (v.isNull()) {
            return 0;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return 1;
        default:
            return 2;
        }
    };
    const int ra = rang(a), rb = rang(b);
    // Values of different ranks are settled by rank alone, so the number 30 comes before the text
    // "12". Two nulls are equal.
    if (ra != rb || ra == 0) {
        return ra - rb;
    }
    // Large integers need their own comparison: as doubles, 9007199254740993 and 9007199254740992
    // would be equal.
    if (ra == 1 && a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 1) {
        // The rank leaves three possible types, so the value is read in place and the default case
        // can only be a double.
        const auto nombre = [](const QVariant& v) {
            switch (v.typeId()) {
            case QMetaType::Int:
                return double(*static_cast<const int*>(v.constData()));
            case QMetaType::LongLong:
                return double(*static_cast<const qlonglong*>(v.constData()));
            default:
                return *static_cast<const double*>(v.constData());
            }
        };
        const double x = nombre(a), y = nombre(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A date against a text is compared through its ISO form, whose alphabetical order is also the
    // order of time.
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

TTable::TTable(QObject* parent) : TDataSet(parent) {}

TTable::~TTable() {
    // The lambdas use members of this class, and QObject would cut the connections only after
    // those members are destroyed.
    for (auto& c : m_connexions) {
        disconnect(c);
    }
}

void TTable::SetIndexFieldNames(const QString& fields) {
    m_index.clear();
    for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) {
        m_index << f.trimmed();
    }
    // The order and the link conditions are part of the select's text, so the prepared one no
    // longer fits.
    m_lecture.reset();
    if (Active()) {
        Refresh();
    }
}

void TTable::SetMasterSource(TDataSet* master, const QString& masterFields) {
    // The former link is undone completely, signals and registration, before the new one is made;
    // otherwise the old master would go on reloading this table.
    for (auto& c : m_connexions) {
        disconnect(c);
    }
    m_lecture.reset();
    if (m_master) {
        m_master->RetirerDetail(this);
    }
    m_master = master;
    m_masterFields.clear();
    for (const QString& f : masterFields.split(u';', Qt::SkipEmptyParts)) {
        m_masterFields << f.trimmed();
    }
    if (m_master) {
        m_master->AjouterDetail(this);
        m_connexions[0] =
            connect(m_master, &TDataSet::CurrentChanged, this, [this] { MasterChanged(); });
        m_connexions[1] =
            connect(m_master, &TDataSet::RowsReset, this, [this] { MasterChanged(); });
        m_connexions[2] =
            connect(m_master, &TDataSet::StateChanged, this, [this] { MasterChanged(); });
    }
}

// Gives one value per link column, in their order, so that position i goes with m_index[i]. A
// closed master or an unknown field gives null; in SQL "column = null" is true for no row, so the
// detail is then empty.
QVariantList TTable::CleMaitre() const {
    QVariantList key;
    for (const QString& f : m_masterFields) {
        QVariant v;
        // An empty master that is not browsing has a row being entered, and that row's key counts.
        if (m_master && m_master->Active() &&
            !(m_master->IsEmpty() && m_master->state() == dsBrowse)) {
            if (TField* field = m_master->FindField(f)) {
                v = field->Value();
            }
        }
        key << v;
    }
    return key;
}

void TTable::MasterChanged() {
    if (!Active()) {
        return;
    }
    // Slots must not throw: a detail that cannot follow its master is left empty. A pending row
    // is neither posted nor dropped here: the master's own operations decide (see TDataSet).
    try {
        const QVariantList key = CleMaitre();
        // These signals also arrive when the key has not moved, on a mere change of state for
        // example. The current row is then looked for again by rowid and index; a new key starts
        // from index 0.
        const bool meme = key == m_derniereCle;
        Recharger(meme ? CurrentRowid() : 0, meme ? m_current : 0);
    } catch (const EDatabaseError&) {
        // The table stays open with no current row, and the signals let its own details follow.
        m_rows.clear();
        m_current = -1;
        m_eof = m_bof = true;
        emit RowsReset();
        emit CurrentChanged();
    }
}

// Gives a row being inserted the key its master has now, which may have been typed after Append. A
// stored row is left alone: its link columns are already in the file.
void TTable::RelierAuMaitre() {
    if (!m_master || state() != dsInsert) {
        return;
    }
    const QVariantList key = CleMaitre();
    for (int i = 0; i < key.size() && i < m_index.size(); ++i) {
        TField& f = FieldByName(m_index[i]);
        const QVariant v = f.Convertir(key[i]);
        // The null test is needed as well, because a null text and an empty one can compare as
        // equal.
        if (m_buffer[f.Column()] != v || m_buffer[f.Column()].isNull() != v.isNull()) {
            m_buffer[f.Column()] = v;
            m_changed[f.Column()] = true;
            emit FieldChanged(&f);
        }
    }
}

void TTable::DefinirChamps() {
    if (m_tableName.isEmpty()) {
        throw EDatabaseError(QStringLiteral("Missing table name"));
    }
    SqliteStatement st = m_database->Preparer(
        QStringLiteral("select name, type from pragma_table_info(?) order by cid"));
    const QByteArray t = m_tableName.toUtf8();
    sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    QVector<ColonneDef> cols;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ColonneDef c;
        c.name = LireColonne(st.get(), 0).toString();
        c.type = TypeDeclare(LireColonne(st.get(), 1).toString(), &c.size);
        cols << c;
    }
    if (cols.isEmpty()) {
        throw EDatabaseError(QStringLiteral("no such table: %1").arg(m_tableName));
    }
    DefinirColonnes(cols);
    // Index names can be checked only now that the columns are known. A calculated field is
    // refused because SQLite has no column to sort by.
    for (const QString& f : m_index) {
        TField* field = FindField(f);
        if (!field || field->IsCalculated()) {
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(f));
        }
    }
}

void TTable::Fermer() {
    // A prepared statement belongs to its connection, so it is let go when the dataset closes; the
    // next reading prepares another.
    m_lecture.reset();
}

// Works on a local Lecture and installs it last, so a refused filter or statement leaves m_lecture
// as it was. With the index CODE_ART;NUM_MVT and one link column, the select ends in "where
// CODE_ART = ? order by CODE_ART,NUM_MVT,rowid".
void TTable::PreparerLecture() {
    // Built once per filter and link: moving the master then only binds and steps.
    Lecture l;
    QStringList colonnes;
    for (const auto& f : Fields()) {
        if (!f->IsCalculated()) {
            colonnes << IdentifiantSQL(f->FieldName());
            l.types << f->DataType();
        }
    }
    QStringList where;
    if (m_master) {
        for (int i = 0; i < m_masterFields.size() && i < m_index.size(); ++i) {
            where << IdentifiantSQL(FieldByName(m_index[i]).FieldName()) + QStringLiteral(" = ?");
        }
    }
    // Counts the link conditions alone. They come before the filter's in the text, and
    // ChargerLignes must bind its values in that same order.
    l.liens = int(where.size());
    l.filtre = Filter();
    l.filtree = Filtered();
    if (Filtered()) {
        const FiltreSQL f =
            TraduireFiltre(Filter(), [this](const QString& n) { return FindField(n); });
        if (!f.sql.isEmpty()) {
            where << u'(' + f.sql + u')';
            l.params = f.params;
        }
    }
    QString sql = QStringLiteral("select rowid, ") + colonnes.join(u',') +
                  QStringLiteral(" from ") + IdentifiantSQL(m_tableName);
    if (!where.isEmpty()) {
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    }
    // A filtered table reads few rows: they are sorted here once read, so SQLite finds them
    // through the index that best matches the conditions rather than the one giving the order.
    l.trierIci = where.size() > l.liens;
    QStringList ordre;
    for (const QString& f : m_index) {
        const TField& field = FieldByName(f);
        // The column numbers serve the sort in memory, the names the one in SQL; both follow
        // m_index.
        l.cles << field.Column();
        ordre << IdentifiantSQL(field.FieldName());
    }
    if (!l.trierIci) {
        ordre << QStringLiteral("rowid");
        sql += QStringLiteral(" order by ") + ordre.join(u',');
    }
    l.st = m_database->Preparer(sql);
    m_lecture = std::make_unique<Lecture>(std::move(l));
}

std::vector<TDataSet::Row> TTable::ChargerLignes() {
    // Changes of filter are noticed here by comparing with what the select was built from, so
    // setting a filter need not reset m_lecture.
    if (!m_lecture || m_lecture->filtree != Filtered() || m_lecture->filtre != Filter()) {
        PreparerLecture();
    }
    const Lecture& l = *m_lecture;
    sqlite3_stmt* st = l.st.get();
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    int p = 1;
    if (m_master) {
        // Kept so that MasterChanged can tell whether the master's key has really moved. It has at
        // least l.liens values, because PreparerLecture stops at the shorter of the two column
        // lists.
        m_derniereCle = CleMaitre();
        for (int i = 0; i < l.liens; ++i) {
            LierValeur(st, p++, m_derniereCle[i]);
        }
    }
    for (const QVariant& v : l.params) {
        LierValeur(st, p++, v);
    }
    const int n = int(l.types.size());
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row& r = rows.emplace_back();
        r.rowid = sqlite3_column_int64(st, 0);
        r.values.resize(n);
        QVariant* v = r.values.data();
        for (int i = 0; i < n; ++i) {
            // Column 0 of the select is the rowid, so the stored field i is read from column i +
            // 1.
            v[i] = LireColonneTypee(st, i + 1, l.types[i]);
        }
    }
    // The statement is kept for the next loading, so it is left reset; rc already holds the
    // outcome.
    sqlite3_reset(st);
    // The loop stops on anything but a row, and only SQLITE_DONE means that all of them were read.
    if (rc != SQLITE_DONE) {
        m_database->Erreur();
    }
    if (l.trierIci) {
        const QVector<int>& cles = l.cles;
        std::sort(rows.begin(), rows.end(), [&cles](const Row& a, const Row& b) {
            for (int c : cles) {
                const int r = ComparerValeurs(a.values[c], b.values[c]);
                if (r != 0) {
                    return r < 0;
                }
            }
            // The rowid makes the order complete, as in the SQL version. Without it std::sort
            // could return rows with equal keys in a different order at each loading.
            return a.rowid < b.rowid;
        });
    }
    return rows;
}

QStringList TTable::PlanLecture() {
    CheckActive();
    if (!m_lecture || m_lecture->filtree != Filtered() || m_lecture->filtre != Filter()) {
        PreparerLecture();
    }
    // The text is taken from the prepared select itself, so the plan is that of the real reading.
    // Its markers may stay unbound, since nothing is executed; column 3 holds the readable
    // description.
    SqliteStatement st = m_database->Preparer(QStringLiteral("explain query plan ") +
                                              QString::fromUtf8(sqlite3_sql(m_lecture->st.get())));
    QStringList lignes;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        lignes << LireColonne(st.get(), 3).toString();
    }
    return lignes;
}

bool TTable::FindKey(const QVariantList& values) {
    // mid() stops at the end of the index: with two index columns, one value searches on the
    // first, while three values find only two columns and give false.
    QStringList fields = m_index.mid(0, values.size());
    if (fields.size() != values.size()) {
        return false;
    }
    return Locate(fields.join(u';'), values);
}

void TTable::Append() {
    CheckBrowseMode();
    if (m_database && m_database->ReadOnly()) {
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    }
    // The buffer has one slot per stored column; calculated fields have none.
    int n = 0;
    for (const auto& f : Fields()) {
        if (!f->IsCalculated()) {
            ++n;
        }
    }
    m_buffer = QVector<QVariant>(n);
    m_changed = QVector<bool>(n, false);
    m_refus.clear();
    m_modified = false;
    m_rowidEdition = 0;
    SetState(dsInsert);
    if (m_master) {
        const QVariantList key = CleMaitre();
        for (int i = 0; i < key.size() && i < m_index.size(); ++i) {
            TField& f = FieldByName(m_index[i]);
            m_buffer[f.Column()] = f.Convertir(key[i]);
            // Marked as changed so that Ecrire includes the link columns even if nobody types in
            // them.
            m_changed[f.Column()] = true;
        }
    }
    try {
        // The event runs with the buffer and the state already in place. If it throws, the
        // unfinished row is cancelled before the exception goes on.
        if (OnNewRecord) {
            OnNewRecord(*this);
        }
    } catch (...) {
        Cancel();
        throw;
    }
    // Defaults alone do not make a row worth keeping when the dataset moves on; Post still
    // stores them.
    m_modified = false;
    emit CurrentChanged();
}

void TTable::Edit() {
    CheckActive();
    if (state() == dsEdit || state() == dsInsert) {
        return;
    }
    if (m_database && m_database->ReadOnly()) {
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    }
    // With no row to edit, the call becomes an insertion.
    if (IsEmpty()) {
        Append();
        return;
    }
    // Typing changes this copy only; m_rows keeps the stored values until the reload after Post.
    m_buffer = m_rows[size_t(m_current)].values;
    m_changed = QVector<bool>(m_buffer.size(), false);
    m_refus.clear();
    m_modified = false;
    m_rowidEdition = CurrentRowid();
    SetState(dsEdit);
}

void TTable::Valider() const {
    TDataSet::Valider();
    for (const auto& f : Fields()) {
        // Only changed columns are checked, so a stored text that is already too long does not
        // prevent editing another column. In a TEXT(50) column a changed text of 51 characters is
        // refused; size 0 sets no limit.
        if (f->IsCalculated() || !m_changed.value(f->Column())) {
            continue;
        }
        const QVariant& v = m_buffer[f->Column()];
        if (f->DataType() == TFieldType::String && f->Size() > 0 && !v.isNull() &&
            v.toString().size() > f->Size()) {
            throw EDatabaseError(QStringLiteral("Field '%1' is too long (%2 characters at most)")
                                     .arg(f->FieldName())
                                     .arg(f->Size()));
        }
    }
}

// Names and values are collected in one pass, so marker i belongs to column i. Columns left
// untouched are not named: an insertion gives them the table's defaults, an update leaves them
// alone.
qint64 TTable::Ecrire() {
    QStringList cols;
    QVariantList values;
    for (const auto& f : Fields()) {
        if (!f->IsCalculated() && m_changed.value(f->Column())) {
            cols << IdentifiantSQL(f->FieldName());
            values << m_buffer[f->Column()];
        }
    }
    if (state() == dsInsert) {
        QString sql = QStringLiteral("insert into ") + IdentifiantSQL(m_tableName);
        // SQLite does not accept an empty column list, so a row with nothing filled in needs this
        // form.
        if (cols.isEmpty()) {
            sql += QStringLiteral(" default values");
        } else {
            QStringList marks(cols.size(), QStringLiteral("?"));
            sql += QStringLiteral(" (") + cols.join(u',') + QStringLiteral(") values (") +
                   marks.join(u',') + u')';
        }
        SqliteStatement st = m_database->Preparer(sql);
        for (int i = 0; i < values.size(); ++i) {
            LierValeur(st.get(), i + 1, values[i]);
        }
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            m_database->Erreur();
        }
        return sqlite3_last_insert_rowid(m_database->Handle());
    }
    // An edit that changed nothing runs no SQL and simply returns its rowid.
    if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols) {
            sets << c + QStringLiteral(" = ?");
        }
        SqliteStatement st = m_database->Preparer(
            QStringLiteral("update ") + IdentifiantSQL(m_tableName) + QStringLiteral(" set ") +
            sets.join(u',') + QStringLiteral(" where rowid = ?"));
        for (int i = 0; i < values.size(); ++i) {
            LierValeur(st.get(), i + 1, values[i]);
        }
        // The rowid takes the marker after the values: with three changed columns it is the
        // fourth.
        LierValeur(st.get(), int(values.size()) + 1, m_rowidEdition);
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            m_database->Erreur();
        }
        // SQLite counts the rows matched even when their values stay the same, so zero means that
        // the rowid no longer exists.
        if (sqlite3_changes(m_database->Handle()) == 0) {
            throw EDatabaseError(QStringLiteral("Record not found or changed by another user"));
        }
    }
    return m_rowidEdition;
}

void TTable::Post() {
    CheckActive();
    if (!EnSaisie()) {
        return;
    }
    // Everything typed is checked before any event writes anything.
    Valider();
    ValiderDetails();
    // Remembered now because the state is back to dsBrowse when the details are posted at the end.
    const bool nouveau = state() == dsInsert;
    if (nouveau) {
        // The details' new rows belong to this row under the key it has now.
        RelierDetails();
    } else {
        // A stored row: its details' pending rows go first, and a refusal stops here.
        PosterDetails();
        if (!EnSaisie()) {
            return; // an event of a detail posted this row already
        }
    }
    qint64 rowid = 0;
    {
        // An exception from an event or from Ecrire leaves this block before ecriture.Valider().
        // The buffer and the state are cleared only afterwards, so the row stays in entry and can
        // be corrected and posted again.
        TSavepoint ecriture(*m_database);
        if (BeforePost) {
            BeforePost(*this);
        }
        // Checked a second time because BeforePost may have changed fields.
        Valider();
        rowid = Ecrire();
        if (AvantValidation) {
            AvantValidation(*this);
        }
        ecriture.Valider();
    }
    m_buffer.clear();
    m_refus.clear();
    m_modified = false;
    m_rowidEdition = 0;
    SetState(dsBrowse);
    // The rows are read again because the new values can move the row in the order or take it out
    // of the filter; the rowid serves to find it.
    Recharger(rowid, m_current);
    if (AfterPost) {
        AfterPost(*this);
    }
    if (nouveau) {
        // Now that the row exists, its details' rows can be stored.
        PosterDetails();
    }
}

void TTable::Delete() {
    CheckActive();
    // A row being inserted is not in the file yet, so cancelling it is enough. A row being edited
    // loses its changes and is then deleted below.
    if (state() == dsInsert) {
        Cancel();
        return;
    }
    if (state() == dsEdit) {
        Cancel();
    }
    if (IsEmpty()) {
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    {
        TSavepoint suppression(*m_database);
        if (BeforeDelete) {
            BeforeDelete(*this);
        }
        SqliteStatement st =
            m_database->Preparer(QStringLiteral("delete from ") + IdentifiantSQL(m_tableName) +
                                 QStringLiteral(" where rowid = ?"));
        LierValeur(st.get(), 1, CurrentRowid());
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            m_database->Erreur();
        }
        if (AvantValidation) {
            AvantValidation(*this);
        }
        suppression.Valider();
    }
    // The deleted row's unsaved details go with it.
    AnnulerDetails();
    // The deleted rowid cannot be found again, so only the former index is passed.
    Recharger(0, m_current);
    if (AfterDelete) {
        AfterDelete(*this);
    }
}

#include "moc_TTable.cpp"
