#pragma once
// Internal to engine/nav: the callbacks the Detour tile cache needs, and the area/flag mapping between our
// area ids and Recast's (Recast reserves area 0 for "not walkable").
#include "engine/nav/NavTypes.h"

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>

namespace engine::navdetail {

// Our area a lives as Recast area a + 1 and as polygon flag bit a, so an area mask is a Detour include mask.
inline unsigned char RecastArea(NavAreaId area) { return static_cast<unsigned char>(area + 1); }
inline NavAreaId AreaFromRecast(unsigned char recastArea) {
    return recastArea == 0 ? kNavAreaNotWalkable : static_cast<NavAreaId>(recastArea - 1);
}
inline unsigned short FlagsForRecastArea(unsigned char recastArea) {
    if (recastArea == 0 || recastArea > kNavAreaCount) return 0;
    return static_cast<unsigned short>(1u << (recastArea - 1));
}

// Layers are small (one byte per cell per channel), so they are stored as they are: this keeps the saved
// file layout plain and lets Load check every size exactly.
struct StoreCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Gives every polygon the flag bit of its area.
struct AreaFlagsProcess final : dtTileCacheMeshProcess {
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace engine::navdetail
