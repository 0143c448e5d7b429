#pragma once

class QWidget;

// The operations of the day's list of hospitalised staff behind the menu tab's buttons. Each
// works on the data module's working date and returns true when the day's data changed, so
// the caller redisplays the menu tab and the list's buttons.

// Deletes the current person after the deletion question (only when the list has rows).
bool Action_ph_supprimer(QWidget* parent = nullptr);
// The day's list becomes the saved default list (no question, no message).
bool Action_ph_save_default();
// The day's list is replaced by the default list (no question).
bool Action_ph_load_default();
// The list's totals per meal become the day's headcounts of its category (hospitalised staff).
bool Action_ph_actualiser();

// "Supprimer le Menu": after the question, deletes the day's menu texts, headcounts and list.
bool SupprimerMenuJour(QWidget* parent = nullptr);

// Which of the list's actions are usable: with an open file, adding, saving, restoring and
// the transfer always; modifying and deleting only when the day's list has rows.
struct EtatActionsListe {
    bool ajouter = false;
    bool modifier = false;
    bool supprimer = false;
    bool sauver = false;
    bool restaurer = false;
    bool actualiser = false;
};
EtatActionsListe EtatListeHospitalises();
