#include "cli/cli.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/cp1252.h"

namespace lettrix::cli {
namespace {

constexpr const char* kUsage = "usage: lettrix-cli COMMAND [OPTIONS] [FILE]";

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> v;
        for (auto part : {PrepCommands, CodeCommands, GraphicCommands})
            for (auto& c : part()) v.push_back(std::move(c));
        return v;
    }();
    return all;
}

const Command* FindCommand(const std::string& name) {
    for (const auto& c : AllCommands())
        if (c.name == name) return &c;
    return nullptr;
}

void PrintOverview(std::ostream& out) {
    out << kUsage << "\n\n"
        << "Turns text into classical codes and back, like the Lettrix windows.\n"
        << "Reads FILE, or standard input when FILE is absent or '-'.\n\n"
        << "Commands:\n";
    for (const auto& c : AllCommands()) {
        std::string head = "  " + c.name;
        if (head.size() < 22) head.resize(22, ' ');
        else head += ' ';
        out << head << c.summary << "\n";
    }
    out << "\nOptions of every command:\n"
        << "  --raw       the input is Windows-1252 bytes as they are, and the result is\n"
        << "              written as its bytes, with no newline added; two results are\n"
        << "              separated by one NUL byte\n"
        << "  --help      describe the command\n\n"
        << "Without --raw the input is UTF-8 text: it becomes Windows-1252 (a character\n"
        << "without a byte becomes '?'), its line breaks become CR LF, and each result\n"
        << "is written as UTF-8 on a line of its own.\n\n"
        << "Exit codes: 0 done; 1 a warning of the program (empty input, nothing to\n"
        << "decode), written to standard error; 2 a usage error or unreadable file.\n"
        << "Run 'lettrix-cli COMMAND --help' for a command's options.\n";
}

void PrintCommandHelp(const Command& c, std::ostream& out) {
    out << "usage: lettrix-cli " << c.name;
    for (const auto& o : c.options) {
        std::string part = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        out << (o.required ? " " + part : " [" + part + "]");
    }
    out << " [--raw] [FILE]\n\n" << c.summary << "\n";
    if (!c.description.empty()) out << "\n" << c.description << "\n";
    out << "\nOptions:\n";
    for (const auto& o : c.options) {
        std::string head = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        if (head.size() < 16) head.resize(16, ' ');
        else head += ' ';
        out << head << o.help << "\n";
    }
    out << "  --raw         Windows-1252 bytes in and out, no newline added\n"
        << "  --help        show this help\n";
}

struct UsageError {
    std::string message;
};

// Reads a whole stream in large blocks.
bool ReadAll(std::istream& in, std::string& bytes) {
    std::size_t size = 0;
    bytes.resize(std::size_t{1} << 16);
    while (in) {
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
        in.read(bytes.data() + size, static_cast<std::streamsize>(bytes.size() - size));
        size += static_cast<std::size_t>(in.gcount());
    }
    bytes.resize(size);
    return !in.bad();
}

void WriteText(std::ostream& out, TextView text, bool raw) {
    if (raw) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        const std::string utf8 = Cp1252ToUtf8(text);
        out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    }
}

bool ParseLong(const std::string& s, long& value) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

}  // namespace

int RunCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (argv.empty()) {
        err << "lettrix-cli: no command given (try 'lettrix-cli --help')\n";
        return 2;
    }
    if (argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help") {
        PrintOverview(out);
        return 0;
    }
    const Command* command = FindCommand(argv[0]);
    if (command == nullptr) {
        err << "lettrix-cli: unknown command '" << argv[0] << "' (try 'lettrix-cli --help')\n";
        return 2;
    }

    Args args;
    std::optional<std::string> file;
    try {
        bool onlyFiles = false;
        for (std::size_t i = 1; i < argv.size(); ++i) {
            const std::string& a = argv[i];
            if (!onlyFiles && a == "--") {
                onlyFiles = true;
            } else if (!onlyFiles && (a == "--help" || a == "-h")) {
                PrintCommandHelp(*command, out);
                return 0;
            } else if (!onlyFiles && a == "--raw") {
                args.raw = true;
            } else if (!onlyFiles && a.size() > 1 && a[0] == '-' && a != "-") {
                std::string name = a;
                std::optional<std::string> inlineValue;
                if (auto eq = a.find('='); eq != std::string::npos) {
                    name = a.substr(0, eq);
                    inlineValue = a.substr(eq + 1);
                }
                const Option* opt = nullptr;
                for (const auto& o : command->options)
                    if (o.name == name) opt = &o;
                if (opt == nullptr)
                    throw UsageError{"unknown option '" + name + "' for '" + command->name + "'"};
                if (opt->valueName.empty()) {
                    if (inlineValue) throw UsageError{"option " + name + " takes no value"};
                    args.flags.insert(name);
                    continue;
                }
                std::string text;
                if (inlineValue) {
                    text = *inlineValue;
                } else {
                    if (i + 1 >= argv.size())
                        throw UsageError{"option " + name + " needs a value " + opt->valueName};
                    text = argv[++i];
                }
                long value = 0;
                if (!ParseLong(text, value) || value < opt->min || value > opt->max)
                    throw UsageError{"option " + name + " needs a number from " +
                                     std::to_string(opt->min) + " to " + std::to_string(opt->max) +
                                     ", not '" + text + "'"};
                args.values[name] = value;
            } else {
                if (file) throw UsageError{"more than one input file given"};
                file = a;
            }
        }
        for (const auto& o : command->options)
            if (o.required && args.values.count(o.name) == 0)
                throw UsageError{"option " + o.name + " " + o.valueName + " is required"};
    } catch (const UsageError& e) {
        err << "lettrix-cli " << command->name << ": " << e.message << "\n";
        return 2;
    }

    std::string bytes;
    if (!file || *file == "-") {
        if (!ReadAll(in, bytes)) {
            err << "lettrix-cli: cannot read standard input\n";
            return 2;
        }
    } else {
        std::ifstream f(*file, std::ios::binary);
        if (!f || !ReadAll(f, bytes)) {
            err << "lettrix-cli: cannot read file '" << *file << "'\n";
            return 2;
        }
    }
    if (args.raw) args.input = std::move(bytes);
    else args.input = NormalizeLineBreaks(Utf8ToCp1252(bytes));

    if (!command->piecewise.empty()) {
        constexpr std::size_t kBlock = std::size_t{1} << 20;
        const TextView input = args.input;
        for (std::size_t i = 0; i < command->piecewise.size() && out; ++i) {
            if (i > 0 && args.raw) out.put('\0');
            for (std::size_t at = 0; at < input.size() && out; at += kBlock)
                WriteText(out, command->piecewise[i](input.substr(at, kBlock)), args.raw);
            if (!args.raw) out.put('\n');
        }
    } else {
        const Result result = command->run(args);
        if (result.warning) {
            err << Cp1252ToUtf8(*result.warning) << "\n";
            return 1;
        }
        for (std::size_t i = 0; i < result.texts.size(); ++i) {
            if (i > 0 && args.raw) out.put('\0');
            WriteText(out, result.texts[i], args.raw);
            if (!args.raw) out.put('\n');
        }
    }
    out.flush();
    if (!out) {
        err << "lettrix-cli: cannot write the result\n";
        return 2;
    }
    return 0;
}

}  // namespace lettrix::cli
