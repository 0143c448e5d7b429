/*
 * Byte-level string helpers for the package format; each works on its arguments alone and shares
 * no state, so they can be called in any order.
 */
#include "PackageFormat.h"

#include <cctype>

std::string ScramblePassword(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // XOR with the position undoes itself when repeated, and the first byte stays as it is:
        // "abc" becomes "aca" and back.
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ (i % 256));
    }
    return out;
}

bool IsPlainEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // A backslash is refused too: it is a separator on the system that builds the packages.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsThumbnailName(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    const std::string_view ext = name.substr(name.size() - 4);
    const char want[] = ".bmp";
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(ext[i])) != want[i]) {
            return false;
        }
    }
    return true;
}

std::string FormatFileList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += name;
        out += '|';
    }
    // This extra bar closes the list: two names give "a|b||", none give "|".
    out += '|';
    return out;
}
