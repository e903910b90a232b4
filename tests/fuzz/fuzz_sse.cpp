// libFuzzer target: the streamed-answer line splitter and the line handler must accept any
// bytes, and cutting the stream into reads anywhere must not change the lines.
#include "ai/sse_line.h"
#include "ai/sse_line_splitter.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

using namespace quendra;

namespace {

QList<QByteArray> splitAll(SseLineSplitter &splitter, QByteArrayView bytes, const QList<qsizetype> &cuts)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        lines += splitter.feed(bytes.sliced(from, cut - from));
        from = cut;
    }
    lines += splitter.feed(bytes.sliced(from));
    if (std::optional<QByteArray> last = splitter.finish())
        lines.append(*last);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte seeds where the stream is cut into reads.
    const unsigned seed = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<qsizetype> cuts;
    for (qsizetype at = 1 + (seed % 7); at < bytes.size(); at += 1 + ((at * 31 + seed) % 13))
        cuts.append(at);

    SseLineSplitter whole;
    SseLineSplitter pieces;
    const QList<QByteArray> expected = splitAll(whole, bytes, {});
    const QList<QByteArray> got = splitAll(pieces, bytes, cuts);
    if (expected != got)
        std::abort();

    qsizetype total = 0;
    for (const QByteArray &line : expected) {
        if (line.contains('\n') || line.contains('\r'))
            std::abort();
        total += line.size();
        const SseLineResult result = handleSseLine(line);
        if (result.kind == SseLineResult::Kind::failure && result.text.isEmpty())
            std::abort(); // every failure has a message for the notice
    }
    if (total > bytes.size())
        std::abort();
    return 0;
}
