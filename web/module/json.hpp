#pragma once

// The JSON text that the module's exports answer with.

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// JSON, written as it goes: every text here is plain ASCII with no quote or
// backslash in it, so none needs escaping.
class Json {
public:
    Json& text(std::string_view value)
    {
        out.append(separator()).append("\"").append(value).append("\"");
        return *this;
    }
    Json& number(int value)
    {
        std::array<char, 12> digits{};
        char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        return raw(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }
    // A number already written in decimal.
    Json& decimal(std::string_view digits) { return raw(digits); }
    Json& boolean(bool value) { return raw(value ? "true" : "false"); }
    Json& null() { return raw("null"); }
    Json& key(std::string_view name)
    {
        out.append(separator()).append("\"").append(name).append("\":");
        after_key = true;
        return *this;
    }
    Json& open(char bracket)
    {
        out.append(separator()) += bracket;
        first = true;
        return *this;
    }
    Json& close(char bracket)
    {
        out += bracket;
        first = false;
        return *this;
    }
    std::string done() { return std::move(out); }

private:
    Json& raw(std::string_view value)
    {
        out.append(separator()).append(value);
        return *this;
    }
    // What comes before a value: nothing first in a list or after a key, else a comma.
    std::string_view separator()
    {
        const bool bare = first || after_key;
        first = false;
        after_key = false;
        return bare ? "" : ",";
    }
    std::string out;
    bool first = true;
    bool after_key = false;
};
