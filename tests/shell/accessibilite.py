#!/usr/bin/python3
# Qorda as a screen reader hears it: every focusable control of the main window and of the
# movement, article, supplier, invoice and headcount editors has a name (the waits are upper
# bounds for a loaded machine; each returns as soon as the window is there). Run by
# accessibilite.sh inside a D-Bus session with the accessibility bus, the program already up.
#   accessibilite.py   (exit 0: all named; 1: unnamed controls listed; 2: the program not seen)

import sys
import time

import pyatspi

CONTROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER,
}
# Their children are rows and cells, named by what they show.
CONTENEURS = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE,
              pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX}


def attendre(condition, delai=20.0):
    fin = time.time() + delai
    while time.time() < fin:
        try:
            r = condition()
        except Exception:
            r = None
        if r:
            return r
        time.sleep(0.2)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name in ("Qorda", "qorda"):
            return app
    return None


def parcourir(objet):
    yield objet
    if objet.getRole() in CONTENEURS:
        return
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        if enfant is not None:
            yield from parcourir(enfant)


def visible(objet):
    etats = objet.getState()
    return etats.contains(pyatspi.STATE_SHOWING) and etats.contains(pyatspi.STATE_VISIBLE)


def sans_nom(fenetre):
    manquants = []
    for o in parcourir(fenetre):
        if o.getRole() not in CONTROLES or not visible(o):
            continue
        if not o.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        if not (o.name or "").strip():
            manquants.append("%s (%s)" % (o.getRoleName(), o.parent.name if o.parent else "?"))
    return manquants


def fenetres(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def chercher(racine, role, nom):
    for o in parcourir(racine):
        if o.getRole() == role and o.name == nom and visible(o):
            return o
    return None


def presser(objet):
    action = objet.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def dialogue(app, avant):
    for f in fenetres(app):
        if f.getRole() == pyatspi.ROLE_DIALOG and f not in avant and visible(f):
            return f
    return None


def onglet(principale, titre):
    for o in parcourir(principale):
        if o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST:
            for i in range(o.childCount):
                if (o.getChildAtIndex(i).name or "").strip().startswith(titre):
                    presser(o.getChildAtIndex(i))
                    time.sleep(0.5)
                    return True
    return False


def main():
    app = attendre(application, 120)
    if app is None:
        print("Qorda is not on the accessibility bus")
        return 2
    principale = attendre(
        lambda: next((f for f in fenetres(application()) if f.getRole() == pyatspi.ROLE_FRAME
                      and chercher(f, pyatspi.ROLE_PUSH_BUTTON, "Entrée")), None), 120)
    if principale is None:
        print("the main window with its movements tab did not show")
        return 2
    echecs = {}
    echecs["main window, movements tab"] = sans_nom(principale)

    # (tab, button, editor)
    editeurs = [
        ("Mouvements", "Entrée", "movement editor"),
        ("Mouvements", "Ajouter Article", "article editor"),
        ("Fournisseurs", "Ajouter Fournisseur", "supplier editor"),
        ("Fournisseurs", "Ajouter", "invoice editor"),
        ("Menu", "Editer le Menu", "headcount editor"),
    ]
    for titre, bouton, quoi in editeurs:
        if not onglet(principale, titre):
            echecs[quoi] = ["tab %s not found" % titre]
            continue
        if titre != "Mouvements" and quoi.startswith(("supplier", "headcount")):
            echecs["main window, %s tab" % titre] = sans_nom(principale)
        b = chercher(principale, pyatspi.ROLE_PUSH_BUTTON, bouton)
        if b is None:
            echecs[quoi] = ["button %s not found" % bouton]
            continue
        avant = fenetres(app)
        presser(b)
        d = attendre(lambda: dialogue(app, avant), 60)
        if d is None:
            echecs[quoi] = ["did not open"]
            continue
        time.sleep(0.5)
        echecs[quoi] = sans_nom(d)
        annuler = chercher(d, pyatspi.ROLE_PUSH_BUTTON, "Annuler")
        if annuler is None:
            echecs[quoi].append("no Annuler button")
            return report(echecs)
        presser(annuler)
        attendre(lambda: dialogue(app, avant) is None, 60)
    return report(echecs)


def report(echecs):
    mauvais = 0
    for quoi, manquants in echecs.items():
        print("%-32s %s" % (quoi, "ok" if not manquants else "UNNAMED: " + ", ".join(manquants)))
        mauvais += len(manquants)
    return 1 if mauvais else 0


if __name__ == "__main__":
    sys.exit(main())
