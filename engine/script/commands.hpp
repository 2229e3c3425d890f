#pragma once
// The script language's commands, one entry each: the word that names it, how the words after it
// are read into a Command, and what running it does. A command is added by adding its entry
// (commands.cpp); the parser finds it by its name and the runner runs what the entry says.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/script.hpp"

namespace engine {
class ScriptRunner;
}

namespace engine::script {

// The words of one line after its command's name, with the readings the entries share. Every
// reading that fails leaves its message in `error` and returns false.
class LineReader {
public:
    LineReader(const Token& head, std::vector<Token> args, const SettingTypeOf& type_of, std::string* error)
        : m_head(head), m_args(std::move(args)), m_type_of(type_of), m_error(error) {}

    const std::string& command() const { return m_head.text; }
    const std::vector<Token>& args() const { return m_args; }
    const Token& operator[](std::size_t i) const { return m_args[i]; }
    std::size_t size() const { return m_args.size(); }
    const SettingTypeOf& type_of() const { return m_type_of; }

    bool fail(std::string message);
    // Exactly `n` words, or a message that shows the command's `form`.
    bool count(std::size_t n, const char* form);
    // A plain number; `what` names it in the message.
    bool number(const Token& t, double* out, const char* what);
    bool whole(const Token& t, std::int64_t* out);
    bool whole(const Token& t, std::uint64_t* out);
    bool number_value(const Token& t, Value* out);
    bool ref(const Token& t, MemberRef* out);
    bool clock(const Token& t, LocalTime* out);
    // The condition of `tokens` (the words of an until or expect, or a part of them).
    bool condition(const std::vector<Token>& tokens, Condition* out);
    // All the words as one expression.
    bool expression(Expr* out);
    // A plain word is read as true, false, a number or else a text; a quoted word is always a text.
    static Value value(const Token& t);
    // A word as messages show it.
    static std::string shown(const Token& t);

private:
    const Token& m_head;
    std::vector<Token> m_args;
    const SettingTypeOf& m_type_of;
    std::string* m_error;
};

struct CommandDef {
    const char* name;
    bool (*parse)(LineReader& line, Command* c);
    void (*run)(ScriptRunner& runner, const Command& c);
};

// The built-in command of that name, or nullptr.
const CommandDef* find_command(std::string_view name);
// The entry of a command the program running the script adds (ExtraCommands): its words are kept
// as they are and the program runs them.
const CommandDef& extra_command();
// The built-in commands' names, for the message of an unknown one.
const std::string& command_names();

}  // namespace engine::script
