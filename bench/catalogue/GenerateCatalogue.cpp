// qv2-generate-catalogue [--discs N] [--files M] [--seed S] OUT.qvd
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "SyntheticCatalogue.h"
#include "platform/sys/CatalogueFiles.h"

int main(int argc, char** argv) {
    // Options that aren't given keep the defaults of SyntheticShape, 2,000 discs of 500 files.
    qv2::bench::SyntheticShape shape;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Moves i onto the value so the loop goes on after it: for "--discs 10 OUT.qvd", i goes
        // from 1 to 2 and the next round sees OUT.qvd. An option that ends the line reads as 0.
        auto number = [&] { return i + 1 < argc ? std::strtoull(argv[++i], nullptr, 10) : 0ULL; };
        if (!std::strcmp(argv[i], "--discs")) shape.discs = number();
        else if (!std::strcmp(argv[i], "--files")) shape.filesPerDisc = number();
        else if (!std::strcmp(argv[i], "--seed")) shape.seed = static_cast<std::uint32_t>(number());
        else out = argv[i];
    }
    if (!out) {
        std::cerr << "usage: qv2-generate-catalogue [--discs N] [--files M] [--seed S] OUT.qvd\n";
        return 2;
    }
    const CDiscList list = qv2::bench::MakeSyntheticCatalogue(shape);
    qv2::SaveCatalogueFile(list, out);
    std::cout << out << ": " << list.size() << " discs, " << list.FileRecordCount() << " file records\n";
    return 0;
}
