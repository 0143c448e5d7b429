/*
 * Keeps a whole result set in memory and walks a current row through it. Opening declares the
 * fields, then reads the rows through Lire, at once or at their first use when reading is
 * deferred. Field reads end in ColumnValue, which serves the row being scanned, the edit buffer or
 * the current row, in that order. Moves and reloads first go through CheckBrowseMode, which
 * settles the pending rows of the details and then this dataset's own. Most editing operations
 * only raise here, and derived classes supply the real ones.
 */
#include "TDataSet.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "TDatabase.h"

#include <cmath>

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

// Only unregisters from the database. The derived part is already destroyed at this point, so a
// virtual call such as Fermer would reach the empty base version.
TDataSet::~TDataSet() {
    if (m_database) {
        m_database->Detacher(this);
    }
}

void TDataSet::SetDatabase(TDatabase* database) {
    if (database == m_database) {
        return;
    }
    // Closing comes before the switch, so Fermer still runs with the database the dataset was
    // opened on.
    Close();
    if (m_database) {
        m_database->Detacher(this);
    }
    m_database = database;
    if (m_database) {
        m_database->Attacher(this);
    }
}

void TDataSet::CheckActive() const {
    // A deferred read happens first because it can fail and make the dataset inactive; testing the
    // state earlier would miss that.
    Attendre();
    if (m_state == dsInactive) {
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
}

void TDataSet::Open() {
    if (Active()) {
        return;
    }
    if (!m_database || !m_database->Connected()) {
        throw EDatabaseError(QStringLiteral("The database is not connected"));
    }
    // Runs while the state is still inactive: if declaring the fields raises, the dataset simply
    // stays closed.
    DefinirChamps();
    m_state = dsBrowse;
    // The deferred path announces the opening without any row. A handler that reads a value or a
    // count triggers LireEnAttente, which sends RowsReset, CurrentChanged and the scroll event
    // itself.
    if (m_differee && !Lie()) {
        m_enAttente = true;
        m_current = -1;
        m_eof = m_bof = true;
        if (AfterOpen) {
            AfterOpen(*this);
        }
        emit StateChanged();
        return;
    }
    try {
        m_rows = Lire();
    } catch (...) {
        // The state became dsBrowse before the read, so that a filter event sees an open dataset;
        // a failed read has to take it back before the error goes on.
        m_state = dsInactive;
        Fermer();
        throw;
    }
    TerminerOuverture();
    if (AfterOpen) {
        AfterOpen(*this);
    }
    emit StateChanged();
    emit RowsReset();
    emit CurrentChanged();
    FireScroll();
}

// After a read, Bof is true in both cases and Eof only for an empty set: three rows give row 0,
// Bof true, Eof false; no rows give row -1 and both true.
void TDataSet::TerminerOuverture() {
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_bof = true;
    if (!m_rows.empty()) {
        m_eof = false;
    }
}

void TDataSet::LireEnAttente() {
    // Cleared before reading: the filter event called by Lire reads fields, and each such read
    // goes through Attendre, which would otherwise start this read again without end.
    m_enAttente = false;
    try {
        m_rows = Lire();
    } catch (...) {
        m_state = dsInactive;
        Fermer();
        // Unlike a failure in Open, this one comes after the dataset was announced as open, so
        // listeners must be told that it has closed.
        emit StateChanged();
        throw;
    }
    TerminerOuverture();
    emit RowsReset();
    emit CurrentChanged();
    FireScroll();
}

void TDataSet::Close() {
    // Dropped even before the state test, so that no later call to Attendre can read rows for a
    // closed dataset. The signals at the end go out once everything is reset, and listeners find
    // an empty, inactive set.
    m_enAttente = false;
    if (!Active()) {
        return;
    }
    m_rows.clear();
    m_buffer.clear();
    m_refus.clear();
    m_modified = false;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = dsInactive;
    Fermer();
    emit StateChanged();
    emit RowsReset();
    emit CurrentChanged();
}

// Rebuilds the field list in the order of the new columns, with computed fields last. Stored
// fields are matched by name without regard to case; one whose column is gone is destroyed on
// return, and pointers to it end with it.
void TDataSet::DefinirColonnes(const QVector<ColonneDef>& colonnes) {
    // Fields survive a reopen (display settings and pointers held by forms stay valid); their
    // type and column follow the file now open.
    std::vector<std::unique_ptr<TField>> stored;
    std::vector<std::unique_ptr<TField>> calc;
    for (auto& f : m_fields) {
        (f->IsCalculated() ? calc : stored).push_back(std::move(f));
    }
    m_fields.clear();
    for (int i = 0; i < colonnes.size(); ++i) {
        const ColonneDef& c = colonnes[i];
        std::unique_ptr<TField> field;
        for (auto& old : stored) {
            // An entry already reused was moved out and is null, hence the test before its name is
            // read.
            if (old && old->FieldName().compare(c.name, Qt::CaseInsensitive) == 0) {
                field = std::move(old);
                break;
            }
        }
        if (field) {
            field->m_name = c.name;
            field->m_type = c.type;
            field->m_size = c.size;
            field->m_column = i;
        } else {
            field = std::make_unique<TField>(*this, c.name, c.type, c.size, i);
        }
        m_fields.push_back(std::move(field));
    }
    for (auto& f : calc) {
        m_fields.push_back(std::move(f));
    }
}

// Computed fields carry column -1, as they have no place in a row's values. The returned reference
// survives later additions, since the vector moves the owning pointers and not the fields.
TField& TDataSet::AddCalcField(const QString& name, TField::Calcul calcul) {
    auto field = std::make_unique<TField>(*this, name, TFieldType::String, 0, -1);
    field->SetCalcul(std::move(calcul));
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

TField* TDataSet::FindField(const QString& name) const {
    for (const auto& f : m_fields) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            return f.get();
        }
    }
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    if (!f) {
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    }
    return *f;
}

// The scanned row comes before the edit buffer, so ValueAt shows stored values even during an
// edit. A column past the end reads as null. Only the upper bound is tested: the -1 of a computed
// field must not be passed here.
QVariant TDataSet::ColumnValue(int column) const {
    Attendre();
    if (m_lectureValeurs) {
        return column < m_lectureValeurs->size() ? m_lectureValeurs->at(column) : QVariant();
    }
    if (m_state == dsEdit || m_state == dsInsert) {
        return column < m_buffer.size() ? m_buffer.at(column) : QVariant();
    }
    if (m_current < 0 || m_current >= int(m_rows.size())) {
        return {};
    }
    const auto& values = m_rows[size_t(m_current)].values;
    return column < values.size() ? values.at(column) : QVariant();
}

void TDataSet::SetColumnValue(int column, const QVariant& value, TField& field) {
    if (m_state != dsEdit && m_state != dsInsert) {
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    }
    if (column >= m_buffer.size()) {
        // m_changed is indexed below without a test of its own, so whoever fills m_buffer must
        // size both alike.
        return;
    }
    // Assigning the value already held does not mark the row modified, unless a refused text is
    // pending. If the buffer holds 5 and "abc" was refused, assigning 5 again must go through to
    // clear the refusal.
    if (m_buffer[column] == value && m_buffer[column].isNull() == value.isNull() &&
        !m_refus.contains(column)) {
        return;
    }
    m_refus.remove(column);
    m_buffer[column] = value;
    m_changed[column] = true;
    m_modified = true;
    emit FieldChanged(&field);
}

// The buffer keeps its former value; the text waits in m_refus until an assignment or Cancel
// removes it, and Valider raises while it is there.
void TDataSet::RefuserTexte(int column, const QString& texte) {
    if (EnSaisie() && column >= 0 && column < m_buffer.size()) {
        m_refus.insert(column, texte);
    }
}

// Raises for the first refused text met, in the hash's unspecified order. "abc" typed in an
// Integer field code_art gives "'abc' is not a valid integer value for field 'code_art'".
void TDataSet::Valider() const {
    for (auto it = m_refus.cbegin(); it != m_refus.cend(); ++it) {
        for (const auto& f : m_fields) {
            if (f->Column() == it.key()) {
                QString genre = QStringLiteral("value");
                if (f->DataType() == TFieldType::Float) {
                    genre = QStringLiteral("floating point value");
                } else if (f->DataType() == TFieldType::Integer ||
                           f->DataType() == TFieldType::SmallInt) {
                    genre = QStringLiteral("integer value");
                } else if (f->DataType() == TFieldType::Date) {
                    genre = QStringLiteral("date");
                }
                throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 for field '%3'")
                                         .arg(it.value(), genre, f->FieldName()));
            }
        }
    }
}

void TDataSet::ValiderDetails() const {
    for (const QPointer<TDataSet>& detail : m_details) {
        if (detail && detail->Active() && detail->EnSaisie() && detail->Modified()) {
            // The deepest level is checked first, so a refusal further down is reported before
            // this detail's own.
            detail->ValiderDetails();
            detail->Valider();
        }
    }
}

void TDataSet::RelierDetails() {
    for (const QPointer<TDataSet>& detail : std::as_const(m_details)) {
        if (detail && detail->Active() && detail->EnSaisie()) {
            detail->RelierAuMaitre();
        }
    }
}

void TDataSet::PosterDetails() {
    // A copy is walked because posting runs event handlers, which may link or unlink details; the
    // QPointer turns null if a detail is destroyed meanwhile.
    const QList<QPointer<TDataSet>> details = m_details;
    for (const QPointer<TDataSet>& detail : details) {
        if (detail && detail->Active()) {
            detail->CheckBrowseMode();
        }
    }
}

void TDataSet::AnnulerDetails() {
    const QList<QPointer<TDataSet>> details = m_details;
    for (const QPointer<TDataSet>& detail : details) {
        if (detail && detail->Active() && detail->EnSaisie()) {
            // Goes down before cancelling, so the pending rows below a detail are gone before its
            // own.
            detail->AnnulerDetails();
            detail->Cancel();
        }
    }
}

// Points m_lectureValeurs at the row while the field computes its value, so computed fields also
// read that row and the current one does not move. The former pointer is put back rather than
// null, because a computed field or filter event may itself call ValueAt. A database error gives a
// null value.
QVariant TDataSet::ValueAt(int row, const TField& field) {
    Attendre();
    if (row < 0 || row >= int(m_rows.size())) {
        return {};
    }
    const QVector<QVariant>* saved = m_lectureValeurs;
    m_lectureValeurs = &m_rows[size_t(row)].values;
    QVariant v;
    try {
        v = field.Value();
    } catch (const EDatabaseError&) {
    }
    m_lectureValeurs = saved;
    return v;
}

// Same redirection as ValueAt; a field that raises a database error shows as empty text.
QString TDataSet::DisplayTextAt(int row, const TField& field) {
    Attendre();
    if (row < 0 || row >= int(m_rows.size())) {
        return {};
    }
    const QVector<QVariant>* saved = m_lectureValeurs;
    m_lectureValeurs = &m_rows[size_t(row)].values;
    QString t;
    try {
        t = field.DisplayText();
    } catch (const EDatabaseError&) {
    }
    m_lectureValeurs = saved;
    return t;
}

void TDataSet::SetState(State s) {
    if (m_state != s) {
        m_state = s;
        emit StateChanged();
    }
}

void TDataSet::FireScroll() {
    if (AfterScroll) {
        AfterScroll(*this);
    }
}

// Clamps the target: with 3 rows, 7 leads to row 2 and -1 to row 0. Nothing is signalled when the
// row stays the same. Callers set m_bof and m_eof beforehand, since the handlers called here may
// read them.
void TDataSet::Deplacer(int row, bool scrollEvent) {
    const int before = m_current;
    m_current = m_rows.empty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    if (m_current != before) {
        emit CurrentChanged();
        if (scrollEvent) {
            FireScroll();
        }
    }
}

void TDataSet::AjouterDetail(TDataSet* detail) {
    // Entries of destroyed details have become null and are purged here; a detail is listed once
    // however often it is added.
    m_details.removeAll(nullptr);
    if (!m_details.contains(detail)) {
        m_details.append(detail);
    }
}

void TDataSet::RetirerDetail(TDataSet* detail) {
    m_details.removeAll(detail);
}

// Details are settled before this dataset's own row, so a refusal below raises while this row is
// still pending and untouched. A modified row is posted; one without changes is cancelled, which
// drops a new row holding only its defaults.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    for (const QPointer<TDataSet>& detail : std::as_const(m_details)) {
        if (detail && detail->Active()) {
            detail->CheckBrowseMode();
        }
    }
    if (m_state == dsEdit || m_state == dsInsert) {
        if (m_modified) {
            Post();
        } else {
            Cancel();
        }
    }
}

void TDataSet::First() {
    CheckBrowseMode();
    m_bof = true;
    m_eof = m_rows.empty();
    Deplacer(0, true);
}

void TDataSet::Last() {
    CheckBrowseMode();
    m_eof = true;
    m_bof = m_rows.empty();
    Deplacer(int(m_rows.size()) - 1, true);
}

void TDataSet::Next() {
    CheckBrowseMode();
    m_bof = false;
    // On the last row the position stays and only Eof is raised: with 3 rows the third Next leaves
    // row 2 current, so a loop on Eof sees each row once. An empty set, at -1, also ends here.
    if (m_current + 1 < int(m_rows.size())) {
        m_eof = false;
        Deplacer(m_current + 1, true);
    } else {
        m_eof = true;
    }
}

void TDataSet::Prior() {
    CheckBrowseMode();
    m_eof = false;
    if (m_current > 0) {
        m_bof = false;
        Deplacer(m_current - 1, true);
    } else {
        m_bof = true;
    }
}

void TDataSet::SetCurrentRow(int row) {
    CheckBrowseMode();
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    Deplacer(row, true);
}

// The pending row is settled even if nothing is found. A count of names different from the count
// of values gives false, while an unknown field name raises.
bool TDataSet::Locate(const QString& fields, const QVariantList& values) {
    CheckBrowseMode();
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size()) {
        return false;
    }
    QVector<const TField*> list;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const TField& f = FieldByName(names[i].trimmed());
        list.append(&f);
        try {
            // The wanted value is brought to the field's type once, before the scan; if it cannot
            // be converted, no row can match. Computed fields are compared with the value as
            // given.
            wanted.append(f.IsCalculated() ? values[i] : f.Convertir(values[i]));
        } catch (const EDatabaseError&) {
            return false;
        }
    }
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool same = true;
        for (int i = 0; i < list.size() && same; ++i) {
            const QVariant v = ValueAt(r, *list[i]);
            // Null matches only null, never zero or an empty text.
            if (v.isNull() || wanted[i].isNull()) {
                // Whole numbers are compared as integers because a double cannot tell large ones
                // apart: 9007199254740993 would equal 9007199254740992.
                same = v.isNull() && wanted[i].isNull();
            } else if (v.typeId() == QMetaType::LongLong &&
                       wanted[i].typeId() == QMetaType::LongLong) {
                same = v.toLongLong() == wanted[i].toLongLong();
            } else if (list[i]->IsNumeric()) {
                same = v.toDouble() == wanted[i].toDouble();
            } else {
                same = v == wanted[i];
            }
        }
        if (same) {
            m_eof = m_bof = false;
            Deplacer(r, true);
            return true;
        }
    }
    return false;
}

std::vector<TDataSet::Row> TDataSet::Lire() {
    std::vector<Row> rows = ChargerLignes();
    if (!m_filtered || !OnFilterRecord) {
        return rows;
    }
    std::vector<Row> kept;
    kept.reserve(rows.size());
    const QVector<QVariant>* saved = m_lectureValeurs;
    for (Row& r : rows) {
        // The rows are not in m_rows yet, so the filter event reads the candidate through this
        // pointer, with the usual field calls.
        m_lectureValeurs = &r.values;
        bool accept = true;
        try {
            accept = OnFilterRecord(*this);
        } catch (...) {
            // Without this the pointer would outlive the local rows it points into.
            m_lectureValeurs = saved;
            throw;
        }
        if (accept) {
            // Moved only after the event has returned, as m_lectureValeurs points into this row
            // during the call.
            kept.push_back(std::move(r));
        }
    }
    m_lectureValeurs = saved;
    return kept;
}

// Gives 0 when there is no current row, which Recharger takes as no row to look for.
qint64 TDataSet::CurrentRowid() const {
    Attendre();
    if (m_current < 0 || m_current >= int(m_rows.size())) {
        return 0;
    }
    return m_rows[size_t(m_current)].rowid;
}

void TDataSet::Recharger(qint64 keepRowid, int fallbackRow) {
    const int before = m_current;
    // Taken before m_rows is replaced, to compare with the row found afterwards.
    const qint64 beforeId = CurrentRowid();
    m_rows = Lire();
    int row = -1;
    if (keepRowid != 0) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].rowid == keepRowid) {
                row = int(i);
                break;
            }
        }
    }
    // When the row is gone, the fallback is clamped: if index 4 of 5 disappears, a fallback of 4
    // lands on index 3.
    if (row < 0) {
        row = fallbackRow;
    }
    m_current = m_rows.empty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    emit RowsReset();
    emit CurrentChanged();
    // The same index may now hold another row, so the row id is compared as well as the position.
    if (m_current != before || CurrentRowid() != beforeId) {
        FireScroll();
    }
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    // Falls back to the same position, whereas a filter change falls back to the first row.
    Recharger(CurrentRowid(), m_current);
}

void TDataSet::SetFilter(const QString& expression) {
    if (m_filter == expression) {
        return;
    }
    m_filter = expression;
    // While filtering is off the expression is only stored; SetFiltered applies it later.
    if (m_filtered && Active()) {
        CheckBrowseMode();
        Recharger(CurrentRowid(), 0);
    }
}

void TDataSet::SetFiltered(bool on) {
    if (m_filtered == on) {
        return;
    }
    m_filtered = on;
    if (Active()) {
        CheckBrowseMode();
        Recharger(CurrentRowid(), 0);
    }
}

void TDataSet::Append() {
    throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}
void TDataSet::Edit() {
    throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}
void TDataSet::Post() {
    throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}
void TDataSet::Cancel() {
    if (!EnSaisie()) {
        return;
    }
    // A new row never stored takes its details' new rows with it; an existing row keeps them
    // pending, under its stored key again.
    const bool nouveau = m_state == dsInsert;
    // The state is noted before SetState changes it, and the details are cancelled while this row
    // is still in insert mode.
    if (nouveau) {
        AnnulerDetails();
    }
    m_buffer.clear();
    m_refus.clear();
    m_modified = false;
    SetState(dsBrowse);
    emit CurrentChanged();
    if (!nouveau) {
        // Must follow SetState: until the state leaves dsEdit, ColumnValue serves the buffer and
        // not the stored key the details need.
        RelierDetails();
    }
}
void TDataSet::Delete() {
    throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// Numbers that do not convert are kept as stored, but a text that is no readable date becomes
// null.
QVariant TDataSet::Convertir(TFieldType type, const QVariant& raw) {
    if (raw.isNull()) {
        return {};
    }
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::SmallInt: {
        bool ok = false;
        const qlonglong v = raw.toLongLong(&ok);
        if (ok) {
            return QVariant(v);
        }
        // The text "12.0" fails as an integer but passes here and gives 12, while "12.5" stays
        // text. The bound keeps the cast within the 64-bit range.
        const double d = raw.toDouble(&ok);
        // A whole value stored as a real; anything else is shown as stored, never cut.
        return ok && d == std::trunc(d) && std::fabs(d) < 9.2e18 ? QVariant(qlonglong(d)) : raw;
    }
    case TFieldType::Float: {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : raw;
    }
    case TFieldType::Date: {
        if (raw.typeId() == QMetaType::QDate) {
            return raw;
        }
        const QDate d = LireDateSQL(raw.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TFieldType::String:
        return raw.toString();
    case TFieldType::Unknown:
        break;
    }
    return raw;
}

#include "moc_TDataSet.cpp"
