/*
 * Builds JSON values as trees and writes them as text indented four spaces per level. An object
 * keeps its names and values in two parallel vectors, so position alone pairs them and sets the
 * order of output. texte starts ecrire at level 0; ecrire calls itself one level deeper for each
 * element and leaves strings and numbers to the two helpers.
 */
#include "JsonOrdonne.h"

#include <QLocale>

#include <cmath>

JValeur::JValeur(double nombre) : m_genre(Genre::Nombre), m_nombre(nombre) {}

JValeur::JValeur(const QString& texte) : m_genre(Genre::Texte), m_texte(texte) {}

JValeur JValeur::objet(std::initializer_list<std::pair<const char*, JValeur>> membres) {
    JValeur o;
    o.m_genre = Genre::Objet;
    for (const auto& [cle, valeur] : membres) {
        o.m_cles.push_back(QString::fromUtf8(cle));
        // Both vectors must grow together: ecrire reads the name at the index of the value. A
        // repeated name is kept and written twice.
        o.m_elements.push_back(valeur);
    }
    return o;
}

JValeur JValeur::tableau(std::vector<JValeur> elements) {
    JValeur a;
    a.m_genre = Genre::Tableau;
    a.m_elements = std::move(elements);
    return a;
}

QString JValeur::texte() const {
    QString out;
    ecrire(out, 0);
    return out + u'\n';
}

namespace {

void ecrireTexte(QString& out, const QString& s) {
    out += u'"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            } else {
                out += c;
            }
        }
    }
    out += u'"';
}

void ecrireNombre(QString& out, double d) {
    // JSON has no text for not-a-number or infinity.
    if (!std::isfinite(d)) {
        out += QLatin1String("null");
    } else if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
        out += QString::number(static_cast<qint64>(d));
    } else {
        // The shortest text that reads back as the same double: unrounded.
        out += QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
}

} // namespace

void JValeur::ecrire(QString& out, int niveau) const {
    // At level 1, members are indented 8 spaces and the closing bracket 4, under the line that
    // opened it.
    const QString retrait((niveau + 1) * 4, u' ');
    const QString fin(niveau * 4, u' ');
    switch (m_genre) {
    case Genre::Nul:
        out += QLatin1String("null");
        return;
    case Genre::Nombre:
        ecrireNombre(out, m_nombre);
        return;
    case Genre::Texte:
        ecrireTexte(out, m_texte);
        return;
    case Genre::Tableau:
    case Genre::Objet:
        break;
    }
    const bool objet = m_genre == Genre::Objet;
    if (m_elements.empty()) {
        out += objet ? QLatin1String("{}") : QLatin1String("[]");
        return;
    }
    out += objet ? QLatin1String("{\n") : QLatin1String("[\n");
    for (size_t i = 0; i < m_elements.size(); ++i) {
        out += retrait;
        if (objet) {
            ecrireTexte(out, m_cles[i]);
            out += QLatin1String(": ");
        }
        m_elements[i].ecrire(out, niveau + 1);
        out += i + 1 < m_elements.size() ? QLatin1String(",\n") : QLatin1String("\n");
    }
    out += fin;
    out += objet ? u'}' : u']';
}
