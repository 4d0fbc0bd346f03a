#pragma once

namespace ballpoint {

// Which drives turn a configurable joint: the x drive and the shared y-z drive, or the one slerp drive.
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };

}  // namespace ballpoint
