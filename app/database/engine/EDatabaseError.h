#pragma once

#include <QString>

#include <stdexcept>

// The error every dataset operation raises; its message is the engine's text, shown as it is.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
