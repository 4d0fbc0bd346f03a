/*
 * Turns one XRFrameState into a compact byte sequence and back. Fields carry no tags, so their
 * order is the format: each Read helper must consume exactly what its Write counterpart produced,
 * and a change to one needs the same change in the other. Encode writes runtime facts, devices,
 * subsystems, headset runtime state and then optional views. Decode follows the same path, checks
 * counts against limits before allocating, and returns an Error with a byte position at the first
 * check that fails. The helpers report trouble through the reader's failure state, which Decode
 * tests between sections.
 */
#include "engine/xr/XRFrameStateCodec.h"

#include <string>

#include "engine/xr/ByteReader.h"
#include "engine/xr/ByteWriter.h"

namespace ballpoint {

namespace {

// How many leading floats of a four-float slot go into the stream. Writer and reader both size a
// usage by this, so changing the kind of a usage also changes how existing bytes are read.
int FloatsOf(XRUsageKind kind) {
    switch (kind) {
        case XRUsageKind::Flag:
        case XRUsageKind::Float: return 1;
        case XRUsageKind::Axis2D: return 2;
        case XRUsageKind::Vector3: return 3;
        case XRUsageKind::Rotation: return 4;
    }
    return 0;
}

void WriteVector3(ByteWriter& out, Vector3 v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

void WriteQuaternion(ByteWriter& out, Quaternion q) {
    out.F32(q.x);
    out.F32(q.y);
    out.F32(q.z);
    out.F32(q.w);
}

Vector3 ReadVector3(ByteReader& in) {
    Vector3 v;
    v.x = in.F32();
    v.y = in.F32();
    v.z = in.F32();
    return v;
}

Quaternion ReadQuaternion(ByteReader& in) {
    Quaternion q;
    q.x = in.F32();
    q.y = in.F32();
    q.z = in.F32();
    q.w = in.F32();
    return q;
}

// One bit for each existing usage: a count of 5 would give (1 << 5) - 1 = 31, bits 0 to 4. A count
// of 32 needs its own case because shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t ALL_USAGES = XR_USAGE_COUNT == 32 ? ~0u : (1u << XR_USAGE_COUNT) - 1;

void WriteDevice(ByteWriter& out, const XRDeviceState& device) {
    out.U32(device.id);
    out.String(device.name);
    out.String(device.manufacturer);
    out.U32(static_cast<std::uint32_t>(device.characteristics));
    out.U32(device.haptics.channelCount);
    out.Bool(device.haptics.supportsImpulse);
    // The mask goes out before the values, since the reader needs it to know which usages follow.
    out.U32(device.reportedUsages);
    for (int i = 0; i < XR_USAGE_COUNT; ++i) {
        // Unreported usages take no bytes, so a value left in such a slot would be lost. A
        // reported Vector3 usage costs three floats.
        if (!((device.reportedUsages >> i) & 1u)) continue;
        const int floats = FloatsOf(KindOf(static_cast<XRUsage>(i)));
        for (int f = 0; f < floats; ++f) out.F32(device.values[i][f]);
    }
}

// Slots of unreported usages are not touched, so the device passed in must start with zeroed
// values, as the freshly resized elements in Decode do.
void ReadDevice(ByteReader& in, XRDeviceState& device) {
    device.id = in.U32();
    device.name = in.String(XRFrameStateCodec::MAX_STRING);
    device.manufacturer = in.String(XRFrameStateCodec::MAX_STRING);
    device.characteristics = static_cast<XRDeviceCharacteristics>(in.U32());
    device.haptics.channelCount = in.U32();
    device.haptics.supportsImpulse = in.Bool();
    device.reportedUsages = in.U32();
    // A bit beyond the known usages has no kind and so no known length, which would leave the rest
    // of the stream unreadable. The loop condition then skips the values.
    if (device.reportedUsages & ~ALL_USAGES) in.Fail();
    for (int i = 0; i < XR_USAGE_COUNT && !in.Failed(); ++i) {
        if (!((device.reportedUsages >> i) & 1u)) continue;
        const int floats = FloatsOf(KindOf(static_cast<XRUsage>(i)));
        for (int f = 0; f < floats; ++f) device.values[i][f] = in.F32();
    }
}

// Controller flags in a fixed bit order.
std::uint16_t PackFlags(const RuntimeControllerState& c) {
    // The position in this list is the bit number, and UnpackFlags must list the same fields in
    // the same order.
    const bool flags[] = {c.connected,       c.buttonOne,        c.buttonTwo,         c.thumbstickClick,
                          c.touchOne,        c.touchTwo,         c.touchThumbstick,   c.touchIndexTrigger,
                          c.touchThumbRest,  c.nearIndexTrigger, c.nearThumbButtons};
    std::uint16_t packed = 0;
    // With only `connected` (bit 0) and `buttonTwo` (bit 2) set, the result is 1 + 4 = 5.
    for (std::size_t i = 0; i < std::size(flags); ++i) packed |= static_cast<std::uint16_t>(flags[i] ? 1u << i : 0u);
    return packed;
}

// Must equal the length of both flag lists above and below; ReadController uses it to refuse
// higher bits.
constexpr int CONTROLLER_FLAG_COUNT = 11;

void UnpackFlags(std::uint16_t packed, RuntimeControllerState& c) {
    bool* flags[] = {&c.connected,      &c.buttonOne,        &c.buttonTwo,        &c.thumbstickClick,
                     &c.touchOne,       &c.touchTwo,         &c.touchThumbstick,  &c.touchIndexTrigger,
                     &c.touchThumbRest, &c.nearIndexTrigger, &c.nearThumbButtons};
    for (std::size_t i = 0; i < std::size(flags); ++i) *flags[i] = (packed >> i) & 1u;
}

void WriteController(ByteWriter& out, const RuntimeControllerState& c) {
    out.U16(PackFlags(c));
    out.F32(c.indexTrigger);
    out.F32(c.handTrigger);
    out.F32(c.thumbstick.x);
    out.F32(c.thumbstick.y);
}

void ReadController(ByteReader& in, RuntimeControllerState& c) {
    const std::uint16_t flags = in.U16();
    // Bits 0 to 10 are in use, so 2047 is the largest accepted value; 2048 >> 11 leaves 1 and
    // fails.
    if (flags >> CONTROLLER_FLAG_COUNT) in.Fail();
    UnpackFlags(flags, c);
    c.indexTrigger = in.F32();
    c.handTrigger = in.F32();
    c.thumbstick.x = in.F32();
    c.thumbstick.y = in.F32();
}

void WriteHand(ByteWriter& out, const TrackedHandState& hand) {
    out.Bool(hand.tracked);
    out.F32(hand.handScale);
    WriteVector3(out, hand.rootPosition);
    WriteQuaternion(out, hand.rootRotation);
    // Pinch flags are gathered into one byte during the loop and written after all confidences and
    // strengths. Thumb and Index pinching together give 1 + 2 = 3.
    std::uint8_t pinching = 0;
    for (int f = 0; f < HAND_FINGER_COUNT; ++f) {
        out.U8(static_cast<std::uint8_t>(hand.fingerConfidence[f]));
        out.F32(hand.fingerPinchStrength[f]);
        if (hand.fingerPinching[f]) pinching |= static_cast<std::uint8_t>(1u << f);
    }
    out.U8(pinching);
    out.VarUint(hand.bones.size());
    for (const HandBonePose& bone : hand.bones) {
        // Ids are narrowed to 16 signed bits and must fit in them to come back unchanged. The
        // wrist's parent id of -1 does.
        out.I16(static_cast<std::int16_t>(bone.id));
        out.I16(static_cast<std::int16_t>(bone.parentId));
        WriteVector3(out, bone.localPosition);
        WriteQuaternion(out, bone.localRotation);
    }
    out.VarUint(hand.capsules.size());
    for (const HandCapsuleShape& capsule : hand.capsules) {
        out.I16(static_cast<std::int16_t>(capsule.boneId));
        out.F32(capsule.radius);
        WriteVector3(out, capsule.start);
        WriteVector3(out, capsule.end);
    }
}

void ReadHand(ByteReader& in, TrackedHandState& hand) {
    hand.tracked = in.Bool();
    hand.handScale = in.F32();
    hand.rootPosition = ReadVector3(in);
    hand.rootRotation = ReadQuaternion(in);
    for (int f = 0; f < HAND_FINGER_COUNT; ++f) {
        const std::uint8_t confidence = in.U8();
        // Low (0) and High (1) are the only enumerators, so a larger byte is refused rather than
        // kept as an unnamed confidence.
        if (confidence > 1) in.Fail();
        hand.fingerConfidence[f] = static_cast<TrackingConfidence>(confidence);
        hand.fingerPinchStrength[f] = in.F32();
    }
    const std::uint8_t pinching = in.U8();
    // Five fingers use bits 0 to 4, so any byte of 32 or more fails.
    if (pinching >> HAND_FINGER_COUNT) in.Fail();
    for (int f = 0; f < HAND_FINGER_COUNT; ++f) hand.fingerPinching[f] = (pinching >> f) & 1u;
    const std::uint64_t boneCount = in.VarUint();
    // The limit is tested before the resize, so a corrupt count cannot cause a huge allocation.
    // Fail only marks the reader; Decode turns that into an error after both hands are read.
    if (boneCount > XRFrameStateCodec::MAX_BONES) return in.Fail();
    hand.bones.resize(boneCount);
    for (HandBonePose& bone : hand.bones) {
        bone.id = in.I16();
        bone.parentId = in.I16();
        bone.localPosition = ReadVector3(in);
        bone.localRotation = ReadQuaternion(in);
    }
    const std::uint64_t capsuleCount = in.VarUint();
    if (capsuleCount > XRFrameStateCodec::MAX_CAPSULES) return in.Fail();
    hand.capsules.resize(capsuleCount);
    for (HandCapsuleShape& capsule : hand.capsules) {
        capsule.boneId = in.I16();
        capsule.radius = in.F32();
        capsule.start = ReadVector3(in);
        capsule.end = ReadVector3(in);
    }
}

}  // namespace

void XRFrameStateCodec::Encode(const XRFrameState& state, std::vector<std::uint8_t>& out) {
    ByteWriter writer(out);
    writer.String(state.loadedRuntimeName);
    writer.F32(state.displayRefreshRate);
    writer.U8(static_cast<std::uint8_t>(state.platform));
    writer.Bool(state.xrDeviceActive);
    writer.VarUint(state.devices.size());
    for (const XRDeviceState& device : state.devices) WriteDevice(writer, device);
    writer.VarUint(state.inputSubsystems.size());
    for (const XRInputSubsystemState& subsystem : state.inputSubsystems) {
        writer.String(subsystem.name);
        writer.U32(subsystem.supportedOriginModes);
    }
    const HeadsetRuntimeState& runtime = state.runtime;
    writer.String(runtime.version);
    writer.U32(static_cast<std::uint32_t>(runtime.activeController));
    // Bit order again follows the list, and Decode repeats it. Only `inputFocus` (bit 3) and
    // `vrFocus` (bit 4) set gives 8 + 16 = 24.
    const bool flags[] = {runtime.handTrackingEnabled, runtime.startButton, runtime.backButton,
                          runtime.inputFocus,          runtime.vrFocus,     runtime.headsetMounted};
    std::uint8_t packed = 0;
    for (std::size_t i = 0; i < std::size(flags); ++i) packed |= static_cast<std::uint8_t>(flags[i] ? 1u << i : 0u);
    writer.U8(packed);
    WriteController(writer, runtime.leftController);
    WriteController(writer, runtime.rightController);
    WriteHand(writer, runtime.leftHand);
    WriteHand(writer, runtime.rightHand);
    // Views come last and only when there are any, so frames without them keep their old bytes.
    if (state.views.empty()) return;
    writer.VarUint(state.views.size());
    for (const XRView& view : state.views) {
        WriteVector3(writer, view.position);
        WriteQuaternion(writer, view.rotation);
        writer.F32(view.angleLeft);
        writer.F32(view.angleRight);
        writer.F32(view.angleUp);
        writer.F32(view.angleDown);
    }
}

Result<XRFrameState> XRFrameStateCodec::Decode(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    XRFrameState state;
    // The position is where the reader stands when the check runs, so it can lie past the value
    // that caused the error.
    auto fail = [&reader](const char* what) {
        return Error{std::string(what) + " at byte " + std::to_string(reader.Position())};
    };

    state.loadedRuntimeName = reader.String(MAX_STRING);
    state.displayRefreshRate = reader.F32();
    const std::uint8_t platform = reader.U8();
    // Android serves as the highest valid platform; an enumerator added after it would be refused
    // until this bound moves.
    if (platform > static_cast<std::uint8_t>(RuntimePlatform::Android)) return fail("unknown platform");
    state.platform = static_cast<RuntimePlatform>(platform);
    state.xrDeviceActive = reader.Bool();
    if (reader.Failed()) return fail("bad runtime facts");

    const std::uint64_t deviceCount = reader.VarUint();
    // The failure test comes first, so that a count from a failed read is not used to size the
    // list.
    if (reader.Failed() || deviceCount > MAX_DEVICES) return fail("bad device count");
    state.devices.resize(deviceCount);
    for (XRDeviceState& device : state.devices) {
        ReadDevice(reader, device);
        // Tested after each device, so a damaged one stops the loop instead of letting the
        // remaining devices be read from a failed reader.
        if (reader.Failed()) return fail("bad device");
    }

    const std::uint64_t subsystemCount = reader.VarUint();
    if (reader.Failed() || subsystemCount > MAX_SUBSYSTEMS) return fail("bad subsystem count");
    state.inputSubsystems.resize(subsystemCount);
    for (XRInputSubsystemState& subsystem : state.inputSubsystems) {
        subsystem.name = reader.String(MAX_STRING);
        subsystem.supportedOriginModes = reader.U32();
    }
    if (reader.Failed()) return fail("bad input subsystem");

    HeadsetRuntimeState& runtime = state.runtime;
    runtime.version = reader.String(MAX_STRING);
    runtime.activeController = static_cast<RuntimeController>(reader.U32());
    const std::uint8_t packed = reader.U8();
    bool* flags[] = {&runtime.handTrackingEnabled, &runtime.startButton, &runtime.backButton,
                     &runtime.inputFocus,          &runtime.vrFocus,     &runtime.headsetMounted};
    // Six flags fill bits 0 to 5, so 64 and above are refused before any flag is assigned.
    if (packed >> std::size(flags)) return fail("bad runtime flags");
    for (std::size_t i = 0; i < std::size(flags); ++i) *flags[i] = (packed >> i) & 1u;
    ReadController(reader, runtime.leftController);
    ReadController(reader, runtime.rightController);
    // Also catches failed reads of the version, the active controller and the flag byte above,
    // which have no failure test of their own.
    if (reader.Failed()) return fail("bad controller");
    ReadHand(reader, runtime.leftHand);
    ReadHand(reader, runtime.rightHand);
    if (reader.Failed()) return fail("bad tracked hand");
    // Having no views is expressed by the bytes ending here, not by a zero count. Encode never
    // writes a zero, so one is refused, which leaves a single way to encode an empty list.
    if (!reader.AtEnd()) {
        const std::uint64_t viewCount = reader.VarUint();
        if (reader.Failed() || viewCount == 0 || viewCount > MAX_VIEWS) return fail("bad view count");
        state.views.resize(viewCount);
        for (XRView& view : state.views) {
            view.position = ReadVector3(reader);
            view.rotation = ReadQuaternion(reader);
            view.angleLeft = reader.F32();
            view.angleRight = reader.F32();
            view.angleUp = reader.F32();
            view.angleDown = reader.F32();
        }
        if (reader.Failed()) return fail("bad view");
    }
    // The span must hold exactly one frame; bytes left after the views mean that the data does not
    // match this layout.
    if (!reader.AtEnd()) return fail("unexpected bytes");
    return state;
}

}  // namespace ballpoint
