#pragma once
// The weapon preview waits on the download of the weapon models through the content download seam.
#include "game/services/DownloadJobs.h"
