/*
 * Reads OBJ text line by line into a single mesh, converting it to the left-handed frame on the
 * way. Positions, texture coordinates and normals collect in source lists, and each face picks
 * from them to build the output vertices and triangles. Since faces are resolved as they are read,
 * they can refer only to data on earlier lines. The first bad line ends the reading with an error
 * that names the source and line number.
 */
#include "engine/render/ObjMeshReader.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace ballpoint {

namespace {

// The whole word must be a number: "1.5x" fails although it starts with one.
bool ParseFloat(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

// Resolves a 1-based (or negative, from the end) OBJ index; -1 for "absent", -2 for bad.
int ResolveIndex(const std::string& text, std::size_t count) {
    // Empty parts come from corners such as "3//2" or a plain "3".
    if (text.empty()) return -1;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value == 0) return -2;
    // With 8 entries, 1 gives 0, -1 gives 7 and -8 gives 0, while 9 is refused. The count is what
    // has been read so far, so negative indices count back from the face's own line.
    const long resolved = value > 0 ? value - 1 : static_cast<long>(count) + value;
    if (resolved < 0 || resolved >= static_cast<long>(count)) return -2;
    return static_cast<int>(resolved);
}

}  // namespace

Result<std::shared_ptr<Mesh>> ObjMeshReader::Load(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return Error{"Cannot open mesh file '" + path.string() + "'"};
    auto mesh = Read(file, path.string());
    // Replaces the full path that Read used as the name with the bare file name, without its
    // extension.
    if (mesh) mesh.Value()->SetName(path.stem().string());
    return mesh;
}

Result<std::shared_ptr<Mesh>> ObjMeshReader::Read(std::istream& input, const std::string& sourceName) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Vector3> normals;
    std::vector<Vector3> outPositions;
    std::vector<Vector2> outUvs;
    std::vector<Vector3> outNormals;
    std::vector<std::uint32_t> triangles;
    // OBJ indexes positions, texture coordinates and normals separately, but a mesh has one index
    // for all three. Each distinct triple therefore becomes one output vertex, reused when the
    // triple comes up again.
    std::map<std::tuple<int, int, int>, std::uint32_t> corners;
    bool anyUv = false, anyNormal = false;

    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) {
        return Error{sourceName + ":" + std::to_string(lineNumber) + ": " + why};
    };
    while (std::getline(input, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        // Numbers beyond those needed are ignored, as are lines with keywords other than these and
        // "f".
        if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            std::array<float, 3> values{};
            const int needed = keyword == "vt" ? 2 : 3;
            for (int i = 0; i < needed; ++i) {
                std::string word;
                if (!(words >> word) || !ParseFloat(word, values[static_cast<std::size_t>(i)])) {
                    return fail("expected " + std::to_string(needed) + " numbers after '" + keyword + "'");
                }
            }
            // Negating z mirrors the right-handed source into the left-handed frame. Normals need
            // the same flip to keep matching the surface.
            if (keyword == "v") positions.push_back({values[0], values[1], -values[2]});
            if (keyword == "vn") normals.push_back({values[0], values[1], -values[2]});
            if (keyword == "vt") uvs.push_back({values[0], values[1]});
        } else if (keyword == "f") {
            std::vector<std::uint32_t> polygon;
            std::string corner;
            while (words >> corner) {
                // "7/2/5" splits into 7, 2 and 5; "7//5" leaves the middle part empty, and "7" the
                // last two.
                std::array<std::string, 3> parts;
                std::size_t part = 0;
                for (char character : corner) {
                    if (character == '/') {
                        if (++part > 2) return fail("bad face corner '" + corner + "'");
                    } else {
                        parts[part] += character;
                    }
                }
                const int p = ResolveIndex(parts[0], positions.size());
                const int t = ResolveIndex(parts[1], uvs.size());
                const int n = ResolveIndex(parts[2], normals.size());
                // A position is required, so -1 fails for it too; a texture coordinate or normal
                // may be absent but not wrong.
                if (p < 0 || t == -2 || n == -2) return fail("face corner '" + corner + "' refers to nothing");
                const auto key = std::make_tuple(p, t, n);
                auto found = corners.find(key);
                if (found == corners.end()) {
                    // The size before the push_back below is the index the new vertex will get.
                    found = corners.emplace(key, static_cast<std::uint32_t>(outPositions.size())).first;
                    outPositions.push_back(positions[static_cast<std::size_t>(p)]);
                    // Zero stands in for an absent value, so the three output arrays stay equally
                    // long.
                    outUvs.push_back(t >= 0 ? uvs[static_cast<std::size_t>(t)] : Vector2{});
                    outNormals.push_back(n >= 0 ? normals[static_cast<std::size_t>(n)] : Vector3{});
                    anyUv = anyUv || t >= 0;
                    anyNormal = anyNormal || n >= 0;
                }
                polygon.push_back(found->second);
            }
            if (polygon.size() < 3) return fail("a face needs at least three corners");
            // Fan, with the winding reversed for the left-handed frame.
            for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
                // Corners 0, 1, 2, 3 give triangles 0, 2, 1 and 0, 3, 2. Mirroring z turned the
                // winding round, and swapping the last two turns it back to facing outwards.
                triangles.insert(triangles.end(), {polygon[0], polygon[i + 1], polygon[i]});
            }
        }
    }
    if (triangles.empty()) return Error{sourceName + ": no faces"};

    auto mesh = std::make_shared<Mesh>(sourceName);
    mesh->SetVertices(std::move(outPositions));
    if (anyUv) mesh->SetUvs(std::move(outUvs));
    mesh->SetTriangles(std::move(triangles));
    // One given normal is enough to keep the file's normals, with zero for corners that had none.
    // Otherwise they are computed, which needs the vertices and triangles set above. Corners that
    // share a position but differ in texture coordinate are separate vertices, so smoothing stops
    // at such seams.
    if (anyNormal) {
        mesh->SetNormals(std::move(outNormals));
    } else {
        mesh->RecalculateNormals();
    }
    return mesh;
}

}  // namespace ballpoint
