#pragma once

// The pieces of adsr555-calc's JSON Lines output.

#include <string>
#include <string_view>

// A JSON string literal of UTF-8 text, quotes included.
std::string json_string(std::string_view utf8);

// The shortest decimal that reads back to the same double; "inf", "-inf" and
// "nan" as JSON strings, since JSON has no number for them.
std::string json_number(double value);

// "name":json, for an object's members.
std::string json_member(std::string_view name, const std::string &json);

// [first,second].
std::string json_pair(double first, double second);
