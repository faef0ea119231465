#include "imageio/metafile/records.h"

#include "imageio/metafile/player.h"

namespace qm::metafile {

void ForEachRecord(const Contents& contents, const Player& player,
                   const std::function<void(std::uint32_t type, ByteReader& in)>& play) {
    for (const Record& record : contents.Records) {
        try {
            ByteReader in(record.Parameters);
            play(record.Type, in);
        } catch (const EReadError&) {
            // The record is passed over.
        }
        player.RequireTime();
    }
}

}  // namespace qm::metafile
