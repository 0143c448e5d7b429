#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// A JSON value whose objects keep their members in the order they were given, so that reports
// read in the documented order (Qt's JSON objects sort their keys).
class JValeur {
public:
    JValeur() = default; // null
    JValeur(double nombre);
    JValeur(int nombre) : JValeur(double(nombre)) {}
    JValeur(const QString& texte);

    static JValeur objet(std::initializer_list<std::pair<const char*, JValeur>> membres);
    static JValeur tableau(std::vector<JValeur> elements = {});

    // Appends to an array.
    void ajouter(JValeur v) { m_elements.push_back(std::move(v)); }
    // Appends a member to an object (names known only at run time).
    void ajouterMembre(const QString& cle, JValeur v) {
        m_cles.push_back(cle);
        m_elements.push_back(std::move(v));
    }

    // The indented text, with a final line break.
    QString texte() const;

private:
    enum class Genre { Nul, Nombre, Texte, Tableau, Objet };
    void ecrire(QString& out, int niveau) const;

    Genre m_genre = Genre::Nul;
    double m_nombre = 0;
    QString m_texte;
    std::vector<QString> m_cles;
    std::vector<JValeur> m_elements;
};

// An array of the numbers of a container.
template <class T>
JValeur tableauJson(const T& valeurs) {
    JValeur a = JValeur::tableau();
    for (const auto& v : valeurs) {
        a.ajouter(JValeur(double(v)));
    }
    return a;
}
