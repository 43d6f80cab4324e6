/*
 * Lets the Detour tile cache store its layers as plain byte copies and gives each polygon the flag
 * bit that area masks are tested against.
 */
#include "engine/nav/NavTileCacheSupport.h"

#include <DetourNavMeshBuilder.h>

#include <cstring>

namespace engine::navdetail {

dtStatus StoreCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                   const int maxCompressedSize, int* compressedSize) {
    // The check comes before the copy, so a failure leaves both the target and the reported size
    // untouched.
    if (bufferSize < 0 || bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus StoreCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                     unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    // Loading checks each stored layer's exact size; here only guard the buffer.
    if (compressedSize < 0 || compressedSize > maxBufferSize) {
        *bufferSize = 0;
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void AreaFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    // Recast area 3 (our area 2) gets flag 4. Area 0 gets no flag, so no include mask can match
    // it.
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = FlagsForRecastArea(polyAreas[i]);
}

}  // namespace engine::navdetail
