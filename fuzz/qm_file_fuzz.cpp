// Input: a compiled translation (.qm). The check must never read outside the input, and what it
// passes Qt must be able to read and look up in without reading outside it either (the address
// sanitizer watches both): each text of the seed translation, a text it lacks, and a plural
// form, in each context.

#include <QTranslator>
#include <cstddef>
#include <cstdint>

#include "common/translation_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of just the input's length, so that a read one byte past it is caught.
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bsql::translationfile::whyUnsound(input)) return 0;
    QTranslator translator;
    if (!translator.load(reinterpret_cast<const uchar*>(input.constData()),
                         static_cast<int>(input.size())))
        return 0;
    for (const char* context : {"bsql::MainWindow", "bsql::Other", ""})
        for (const char* text : {"&Log out", "E&xamine answers", "Hello", "not translated"}) {
            static_cast<void>(translator.translate(context, text));
            static_cast<void>(translator.translate(context, text, "greeting", 2));
        }
    return 0;
}
