#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/TextLabel.h"
#include "platform/LeaderboardData.h"

namespace ballpoint {

// A leaderboard board with its twenty labels, as the menu scene authors it.
inline LeaderboardData& SpawnBoard(const std::string& initialText = "-") {
    SceneObject& object = SceneObject::Create("Leaderboard");
    auto& board = object.AddComponent<LeaderboardData>();
    board.names.resize(LeaderboardData::ROW_COUNT);
    board.scores.resize(LeaderboardData::ROW_COUNT);
    for (int row = 0; row < LeaderboardData::ROW_COUNT; ++row) {
        auto& name = SceneObject::Create("Name" + std::to_string(row), &object.GetTransform()).AddComponent<TextLabel>();
        auto& score = SceneObject::Create("Score" + std::to_string(row), &object.GetTransform()).AddComponent<TextLabel>();
        name.SetText(initialText);
        score.SetText(initialText);
        board.names[static_cast<std::size_t>(row)] = &name;
        board.scores[static_cast<std::size_t>(row)] = &score;
    }
    return board;
}

using BoardRows = std::vector<std::pair<std::string, std::string>>;

// Name and score text of every row, top first.
inline BoardRows RowsOf(const LeaderboardData& board) {
    BoardRows rows;
    for (std::size_t row = 0; row < LeaderboardData::ROW_COUNT; ++row) {
        rows.emplace_back(board.names[row]->Text(), board.scores[row]->Text());
    }
    return rows;
}

// The rows given, then empty ones up to ten.
inline BoardRows Padded(BoardRows rows) {
    rows.resize(LeaderboardData::ROW_COUNT);
    return rows;
}

}  // namespace ballpoint
