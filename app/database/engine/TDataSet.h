#pragma once

#include "TField.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TDatabase;

// A dataset holds the rows its SQL selects (the whole result, in order) and a current row.
// Reads go to the current row, or to the buffer of the row being edited or inserted.
// Derived classes: TTable (editable, ordered, master/detail) and TQuery (read-only SQL).
class TDataSet : public QObject {
    Q_OBJECT
public:
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };
    using Event = std::function<void(TDataSet&)>;
    using FilterEvent = std::function<bool(TDataSet&)>;

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    void SetDatabase(TDatabase* database);
    TDatabase* Database() const { return m_database; }

    void Open();
    void Close();
    // On: a later Open reads no row; the rows are read at their first use (moving, counting,
    // reading a value, filtering, editing), as Open would have read them then. For one-shot
    // sessions that open every table and read few. A dataset linked to a master or with
    // details is always read at Open.
    void SetLectureDifferee(bool on) { m_differee = on; }
    bool Active() const { return m_state != dsInactive; }
    State state() const { return m_state; }

    // Navigation. Eof becomes true when Next is called on the last row (or the set is empty).
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const {
        Attendre();
        return m_eof;
    }
    bool Bof() const {
        Attendre();
        return m_bof;
    }
    bool IsEmpty() const {
        Attendre();
        return m_rows.empty();
    }
    int RecordCount() const {
        Attendre();
        return int(m_rows.size());
    }
    // Position from 0; -1 when empty.
    int CurrentRow() const {
        Attendre();
        return m_current;
    }
    void SetCurrentRow(int row);
    // Positions on the first row whose fields ("A;B") hold the values; false leaves it.
    bool Locate(const QString& fields, const QVariantList& values);
    // Re-reads the rows, keeping the current row when it still exists.
    void Refresh();

    // Fields: stored columns in their order, then computed fields.
    const std::vector<std::unique_ptr<TField>>& Fields() const { return m_fields; }
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError when there is no such field.
    TField& FieldByName(const QString& name) const;
    // A computed text field, declared before the dataset is opened.
    TField& AddCalcField(const QString& name, TField::Calcul calcul);

    // Editing; TQuery raises EDatabaseError on each.
    virtual void Append();
    virtual void Edit();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    bool Modified() const { return m_modified; }

    // Filtering: the filter expression (e.g. "date_op='15/03/2009'", "code_art>0") and the
    // per-row accept event apply while Filtered is on; switching applies at once, the dataset
    // stays open.
    void SetFilter(const QString& expression);
    const QString& Filter() const { return m_filter; }
    void SetFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    FilterEvent OnFilterRecord;

    Event AfterOpen;
    Event OnNewRecord;
    Event BeforePost;
    Event AfterPost;
    // Called with the row to delete still current.
    Event BeforeDelete;
    // Called inside the write, once the row is written or deleted and before the write is
    // committed: an exception undoes the write (checks of what the file holds then).
    Event AvantValidation;
    Event AfterDelete;
    Event AfterScroll;

    // Reading any row without moving (grids): the field's value and text on that row.
    QVariant ValueAt(int row, const TField& field);
    QString DisplayTextAt(int row, const TField& field);

    // Internal to TField: the value of a column on the row being read.
    QVariant ColumnValue(int column) const;
    void SetColumnValue(int column, const QVariant& value, TField& field);
    // Internal to TField: a typed text that did not convert, kept until the column is assigned.
    void RefuserTexte(int column, const QString& texte);
    QString TexteRefuse(int column) const { return m_refus.value(column); }

signals:
    // The rows were re-read, reordered, opened or closed.
    void RowsReset();
    // Another row became current (or the current row's content changed after a post).
    void CurrentChanged();
    // A field of the row being edited was assigned.
    void FieldChanged(TField* field);
    void StateChanged();

protected:
    friend class TDatabase;
    struct Row {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };

    // Reads the rows the dataset must show (its SQL with links and filter), in order.
    virtual std::vector<Row> ChargerLignes() = 0;
    // Declares the stored fields (called by Open).
    virtual void DefinirChamps() = 0;
    virtual void Fermer() {}

    // The rows to show: ChargerLignes, then the accept event while filtered.
    std::vector<Row> Lire();
    struct ColonneDef {
        QString name;
        TFieldType type = TFieldType::Unknown;
        int size = 0;
    };
    void DefinirColonnes(const QVector<ColonneDef>& colonnes);
    void Recharger(qint64 keepRowid, int fallbackRow);
    void SetState(State s);
    void Deplacer(int row, bool scrollEvent);
    void FireScroll();
    void CheckBrowseMode();
    void CheckActive() const;
    bool EnSaisie() const { return m_state == dsEdit || m_state == dsInsert; }
    // Raises EDatabaseError when the pending row cannot be stored as it stands (a refused text;
    // derived classes add their own checks). Nothing is written.
    virtual void Valider() const;
    // A new pending row takes its master's current key (no-op for a dataset that has none).
    virtual void RelierAuMaitre() {}
    // The details' pending rows: checked, re-linked to this row's key, posted (a row holding
    // only its defaults is dropped; a refusal raises EDatabaseError), or cancelled.
    void ValiderDetails() const;
    void RelierDetails();
    void PosterDetails();
    void AnnulerDetails();
    // A master or details: never read later than Open.
    virtual bool Lie() const { return !m_details.isEmpty(); }
    // The rows of a deferred Open, read now when they are not yet.
    void Attendre() const {
        if (m_enAttente) {
            const_cast<TDataSet*>(this)->LireEnAttente();
        }
    }

public:
    // The stored row's id (the current row; the row being modified in edit mode).
    qint64 CurrentRowid() const;
    // Converts a stored SQLite value for a field type.
    static QVariant Convertir(TFieldType type, const QVariant& raw);

    // Details linked to this dataset. Their pending rows follow this dataset's operations:
    // posted before it moves or posts (a refusal stops it), cancelled with a new row that is
    // cancelled or a row that is deleted. So nothing typed is lost and no detail row is stored
    // for a row that does not exist.
    void AjouterDetail(TDataSet* detail);
    void RetirerDetail(TDataSet* detail);

protected:
    TDatabase* m_database = nullptr;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<Row> m_rows;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    QHash<int, QString> m_refus;
    bool m_modified = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = dsInactive;
    QString m_filter;
    bool m_filtered = false;
    // Row read by computed fields and filter events instead of the current one (-1: none).
    int m_lecture = -1;
    const QVector<QVariant>* m_lectureValeurs = nullptr;

private:
    void LireEnAttente();
    // What Open does once the rows are read.
    void TerminerOuverture();

    QList<QPointer<TDataSet>> m_details;
    bool m_differee = false;
    bool m_enAttente = false;
};
