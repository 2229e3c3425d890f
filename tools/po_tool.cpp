// ludo_po: the build's and the tests' tool for the message catalogs.
//   ludo_po pseudo TEMPLATE.pot OUT.po     writes the pseudo-language's catalog
//   ludo_po check TEMPLATE.pot A.po...      lists what is missing, untranslated, fuzzy or has other
//                                           placeholders than the English; exit status 1 if any
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/po.hpp"

namespace {

int usage() {
    std::cerr << "usage: ludo_po pseudo TEMPLATE.pot OUT.po | ludo_po check TEMPLATE.pot CATALOG.po...\n";
    return 2;
}

po::File read_or_report(const std::string& path, bool* ok) {
    po::File f = po::read(path);
    for (const std::string& e : f.errors) {
        std::cerr << path << ": " << e << "\n";
        *ok = false;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    bool ok = true;
    po::File pot = read_or_report(argv[2], &ok);
    if (!ok) return 1;
    if (command == "pseudo") {
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << po::pseudo_catalog(pot);
        return out ? 0 : 1;
    }
    if (command != "check") return usage();
    std::size_t texts = 0;
    for (const po::Entry& e : pot.entries) texts += !e.id.empty();
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string path = argv[i];
        const std::string name = path.substr(path.find_last_of('/') + 1);
        po::File catalog = po::read(path);
        auto problems = po::check(pot, catalog, name);
        for (const std::string& p : problems) std::cout << p << "\n";
        if (problems.empty()) std::cout << name << ": all " << texts << " texts translated\n";
        failed += !problems.empty();
    }
    std::cout << (argc - 3 - failed) << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}
