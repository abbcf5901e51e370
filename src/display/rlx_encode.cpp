// The writer of run-length pictures, used by the picture converter and the tests.
#include "display/display.h"

#include <utility>

// Turns one colour byte per screen pixel into row markers and pairs that rlx_decode_piece reads
// back. Runs of skip_colour ending a row are dropped, as the decoder draws nothing for them.
std::vector<uint8_t> rlx_encode(const uint8_t* indexes, uint8_t skip_colour, uint8_t background) {
    std::vector<uint8_t> file(RLX_HEADER_BYTES, 0);
    std::vector<std::pair<uint8_t, uint8_t>> runs;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // Row 250 becomes 241, 10: the decoder takes (241 - 240) * 240 + 10.
        file.push_back(static_cast<uint8_t>(240 + y / 240));
        file.push_back(static_cast<uint8_t>(y % 240));
        const uint8_t* row = indexes + y * SCREEN_WIDTH;
        runs.clear();
        for (int x = 0; x < SCREEN_WIDTH;) {
            // RLX_MAX_RUN must stay below 240, or a count would read as a row marker.
            int n = 1;
            while (x + n < SCREEN_WIDTH && row[x + n] == row[x] && n < RLX_MAX_RUN) ++n;
            runs.emplace_back(static_cast<uint8_t>(n), row[x]);
            x += n;
        }
        while (!runs.empty() && runs.back().second == skip_colour) runs.pop_back();
        for (const auto& [count, colour] : runs) {
            file.push_back(count);
            file.push_back(colour);
        }
    }
    RlxHeader header{RLX_MAGIC, static_cast<int32_t>(file.size()), skip_colour, background};
    rlx_header_write(header, file.data());
    return file;
}
