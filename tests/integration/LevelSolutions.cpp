/*
 * Plays whole levels the way a hand would and holds the table of solutions it plays from.
 * PlayLevelSolution waits, lets SetUpAndDraw place the blocks, set the knobs and draw the strokes,
 * then hands over to StartAndSteer, which presses START and works the lever until the level is
 * completed or the frames run out. While steering, the ball's position and velocity go through
 * LeanFor in each pass, which picks a target with NextOnRoute and answers with a lean for the
 * hand. Rails turns a middle line into the parallel strokes stored in the table. The order
 * matters: the strokes have to be there before the ball is released.
 */
#include "tests/integration/LevelSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "flow/Ball.h"
#include "flow/LevelManager.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"
#include "props/HintCube.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/Level1Moves.h"
#include "tests/integration/StrokeMoves.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
constexpr Vector3 LIFT{0, 0.1f, 0};
// A hand draws this many frames per metre: a steady, unhurried stroke.
constexpr float DRAW_FRAMES_PER_METRE = 200;
// How far the fingertip leans the lever's knob at most, and how fast it moves there.
constexpr float LEAN = 0.05f;
// Metres per nudge of the lever; half of it also serves as the tolerance for having arrived at a
// lean.
constexpr float LEVER_STEP = 0.004f;
constexpr float EASED_BACK = 0.5f;
// Sideways drift of the ball is leaned against, this many metres of lean per metre a second.
constexpr float SIDE_CORRECTION = 0.1f;
// The last stretch into a bend or onto the finish, and the speed the ball may have there.
constexpr float ARRIVING_DISTANCE = 0.15f;
// Lower than the default rolling speed of 0.3, so arriving really does slow the ball; a solution
// with a still lower rolling speed would keep its own.
constexpr float ARRIVING_SPEED = 0.25f;
// A route point counts as reached this close.
constexpr float REACHED = 0.03f;

// Drops the height, so that slopes and the ball's ride above the rails don't count in steering
// distances and speeds.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// A way along +z gives +x: (0, 0, 1) becomes (1, 0, 0). Height is ignored, so a rising path has
// the same right as a level one.
Vector3 RightOf(Vector3 along) {
    const Vector3 d = Flat(along).Normalized();
    return {d.z, 0, -d.x};
}

// Projects p onto the line and clamps the result to the ends. A segment of no length returns its
// start, which also avoids dividing by zero.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float length = ab.SqrMagnitude();
    if (length <= 0) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / length, 0.0f, 1.0f);
}

// The route point the ball heads for next: the end of the route segment it is nearest to (or the
// one after, once that end is reached). Works again from the start after a lost ball is put back.
Vector3 NextOnRoute(const std::vector<Vector3>& route, Vector3 ball) {
    // The route needs at least two points, since the answer is never the first one. On equal
    // distances the earlier segment wins, so a ball exactly at a bend still counts as on the leg
    // leading to it.
    std::size_t nearest = 0;
    float nearestDistance = INFINITY;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const float distance = Vector3::Distance(ClosestOnSegment(route[i], route[i + 1], ball), ball);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    std::size_t next = nearest + 1;
    // Without this step the ball would be steered at a bend it has already reached. In Level3 a
    // ball at z 0.77 is 0.02 from the bend at z 0.79, so the target becomes the finish point at x
    // -0.2. The last point has no successor and stays the target.
    if (next + 1 < route.size() && Vector3::Distance(Flat(route[next]), Flat(ball)) < REACHED) ++next;
    return route[next];
}

// Gives the offset of the lever's knob from upright, horizontal and no longer than LEAN. It keeps
// no state: everything follows from where the ball is now and how it moves.
Vector3 LeanFor(const LevelSolution& solution, Vector3 ball, Vector3 velocity) {
    const Vector3 target = NextOnRoute(solution.route, ball);
    // On the finish the lever goes upright. The exact comparison works because the target is a
    // copy of a route point.
    if (target == solution.route.back() && Vector3::Distance(Flat(target), Flat(ball)) < REACHED) return {};
    const Vector3 way = Flat(target - ball).Normalized();
    // Splits the velocity into the speed towards the target, negative when rolling away, and the
    // drift across it.
    const float along = Vector3::Dot(Flat(velocity), way);
    const Vector3 sideways = Flat(velocity) - way * along;
    // Coming into a bend or onto the finish the ball is slowed, so that it keeps to the rails and
    // stays on the finish rather than bounce out.
    const bool arriving = Vector3::Distance(Flat(target), Flat(ball)) < ARRIVING_DISTANCE;
    const float wanted = arriving ? std::min(ARRIVING_SPEED, solution.rollingSpeed) : solution.rollingSpeed;
    // Between the two thresholds the ball coasts. Arriving with 0.25 wanted, it is pushed below
    // 0.25, left alone up to 0.5 and braked above that; away from bends it is never braked.
    const float push = along < wanted ? 1.0f : (arriving && along > 2 * wanted ? -1.0f : 0.0f);
    // A drift of 0.2 m/s adds 0.02 of lean against it. Together with a full push of 0.05 that is
    // about 0.054, which the next line scales back to 0.05 without changing its direction.
    Vector3 lean = way * (LEAN * push) - sideways * SIDE_CORRECTION;
    if (lean.Magnitude() > LEAN) lean = lean.Normalized() * LEAN;
    return lean;
}

void DrawStroke(ControllerPlayer& player, const std::vector<Vector3>& points) {
    StrokeMoves::DrawFromAbove(player, points, LIFT, [](Vector3 from, Vector3 to) {
        // At 200 frames per metre a move of 0.25 m takes 50 frames. Very short moves, which would
        // round down to none, still get one.
        return std::max(1, static_cast<int>(Vector3::Distance(from, to) * DRAW_FRAMES_PER_METRE));
    });
}

// Every block a hint asks for, carried into the hint.
void CarryBlocksIntoTheirHints(ControllerPlayer& player) {
    for (const HintCube* hint : FindAll<HintCube>()) {
        const Collider* block = hint->requiredCube.Get();
        if (!block) continue;
        const Transform& item = block->GetTransform();
        // The drag is the offset from the block to its hint, so it doesn't matter where on the
        // table either of them stands.
        player.Drag(item, hint->GetTransform().Position() - item.Position(), 60);
        player.MoveTipTo(ControllerPlayer::REST, 40);
    }
}

void SlideKnob(ControllerPlayer& player, const Slider* knob, float by) {
    // A zero offset leaves the hand where it is, so an untouched knob costs no frames.
    if (by == 0 || !knob) return;
    player.Drag(knob->GetTransform(), Vector3{by, 0, 0}, 30);
    player.MoveTipTo(ControllerPlayer::REST, 30);
}

}  // namespace

std::vector<std::vector<Vector3>> Rails(const std::vector<Vector3>& path, const std::vector<RailOffset>& offsets) {
    std::vector<std::vector<Vector3>> rails;
    for (const RailOffset& offset : offsets) {
        std::vector<Vector3> rail;
        for (std::size_t i = 0; i < path.size(); ++i) {
            // At a bend the rail keeps its distance from both legs' middle lines alike.
            const Vector3 in = i > 0 ? Flat(path[i] - path[i - 1]).Normalized() : Vector3{};
            const Vector3 out = i + 1 < path.size() ? Flat(path[i + 1] - path[i]).Normalized() : Vector3{};
            // The sum of both legs' directions points along the middle of the bend. At the first
            // and last point one of them is zero, which leaves the direction of the only leg.
            const Vector3 right = RightOf(in + out);
            // Moving out along the bend's middle by the plain offset would bring the rail too
            // close to both legs, so the offset is divided by the cosine of half the turn. In
            // Level3's right-angle bend 0.018 / 0.707 is about 0.0255, which puts the right rail's
            // corner 0.018 off in both x and z. The floor of 0.5 keeps sharp bends from throwing
            // the corner out further than twice the offset.
            const float spread = std::max(0.5f, Vector3::Dot(right, RightOf(i > 0 ? in : out)));
            rail.push_back(path[i] + right * (offset.side / spread) + Vector3{0, offset.up, 0});
        }
        rails.push_back(std::move(rail));
    }
    return rails;
}

void SetUpAndDraw(ControllerPlayer& player, const LevelSolution& solution) {
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    CarryBlocksIntoTheirHints(player);
    // The knobs are set ahead of the strokes, so that the draw size is in place when drawing
    // begins.
    SlideKnob(player, level->ballSpeedSlider.Get(), solution.speedKnob);
    SlideKnob(player, level->drawSizeSlider.Get(), solution.widthKnob);
    for (const auto& stroke : solution.strokes) DrawStroke(player, stroke);
    player.MoveTipTo(ControllerPlayer::REST, 30);
}

bool StartAndSteer(ControllerPlayer& player, const LevelSolution& solution, int maxFrames) {
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->startLevelBtn) return false;
    player.Press(*level->startLevelBtn);
    // A press that doesn't start the level within a second gives false, the same answer as a
    // missing button, ball or lever.
    if (!player.WaitUntil([&] { return level->levelStarted; }, SECOND)) return false;
    const Ball* ball = level->GetBall();
    const RigidBody* body = ball ? ball->Owner().GetComponent<RigidBody>() : nullptr;
    if (!body || !ball->joystick) return false;

    player.Grab(LeverHandle(*ball->joystick));
    // Every lean is measured from where the fingertip is once it holds the lever.
    const Vector3 upright = player.Fingertip();
    // The lever pushes only while it moves: held leaned it would push no more, so the hand eases
    // it back a little and leans it again for as long as the ball is to be pushed.
    bool easingBack = false;
    for (int frame = 0; frame < maxFrames && !level->levelCompleted; ++frame) {
        const Vector3 lean = LeanFor(solution, body->GetTransform().Position(), body->Velocity());
        const Vector3 goal = upright + lean * (easingBack ? EASED_BACK : 1.0f);
        // Within 0.002 of the goal the hand turns round, which takes effect in the next pass. With
        // a zero lean both goals are the upright position, so the flipping moves nothing.
        if (Vector3::Distance(player.Fingertip(), goal) < LEVER_STEP / 2) easingBack = !easingBack;
        player.NudgeTipTowards(goal, LEVER_STEP);
    }
    // Read before the hand returns the lever, so a level completed only during those closing moves
    // doesn't count.
    const bool completed = level->levelCompleted;
    player.MoveTipTo(upright, 20);
    player.LetGo();
    player.MoveTipTo(ControllerPlayer::REST, 30);
    return completed;
}

void PlayLevelSolution(ControllerPlayer& player, const LevelSolution& solution) {
    player.Wait(SECOND);
    SetUpAndDraw(player, solution);
    // A failed ASSERT in SetUpAndDraw leaves only that function, so the failure has to be looked
    // for here to stop the play.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(StartAndSteer(player, solution, 20 * SECOND)) << solution.scene << ": the ball did not finish";
}

const std::vector<LevelSolution>& LevelSolutions() {
    // Three rails side by side; a trough whose outer rails stand higher keeps the ball in round bends.
    const std::vector<RailOffset> three{{-0.02f, 0}, {0, 0}, {0.02f, 0}};
    // No middle rail: the ball runs in the gap, with the rails 0.034 apart from centre to centre.
    const std::vector<RailOffset> two{{-0.017f, 0}, {0.017f, 0}};
    const std::vector<RailOffset> trough{{-0.022f, 0.008f}, {0, 0}, {0.022f, 0.008f}};
    const std::vector<RailOffset> thinTrough{{-0.018f, 0.006f}, {0, 0}, {0.018f, 0.006f}};
    // Built once, on the first call, so references into it stay valid. Route points follow the
    // ball rather than the stroke and lie a little higher: Level4's bend is drawn at 0.96 and
    // passed at 0.988. Fields left out keep the defaults of LevelSolution, and those given must
    // stay in its order of declaration.
    static const std::vector<LevelSolution> SOLUTIONS = {
        {
            .scene = "Level1",
            .speedKnob = Level1Moves::SPEED_UP.x,
            .strokes = Rails({Level1Moves::STROKE_FROM, Level1Moves::STROKE_TO}, three),
            .route = {{0, 0.93f, 0.5f}, {0, 0.84f, 0.85f}},
        },
        {
            .scene = "Level2",
            .widthKnob = -0.06f,
            .strokes = Rails({{0, 0.883f, 0.745f}, {0, 0.91f, 0.86f}, {0, 0.912f, 0.9f}}, three),
            .route = {{0, 0.93f, 0.5f}, {0, 0.91f, 0.72f}, {0, 0.93f, 0.86f}, {0, 0.935f, 0.95f}},
            .rollingSpeed = 0.5f,
        },
        {
            .scene = "Level3",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{0, 0.9f, 0.535f}, {0, 0.915f, 0.79f}, {-0.17f, 0.935f, 0.79f}}, thinTrough),
            .route = {{0, 0.93f, 0.5f}, {0, 0.94f, 0.79f}, {-0.2f, 0.945f, 0.79f}},
        },
        {
            .scene = "Level4",
            .speedKnob = 0.03f,
            .strokes = Rails({{0, 0.9f, 0.535f}, {0, 0.96f, 0.78f}, {0, 0.825f, 0.995f}}, three),
            .route = {{0, 0.93f, 0.5f}, {0, 0.988f, 0.78f}, {0, 0.85f, 0.995f}, {0, 0.83f, 1.04f}},
        },
        {
            .scene = "Level5",
            .speedKnob = 0.03f,
            .strokes = Rails({{0, 0.9f, 0.535f}, {0, 0.86f, 0.64f}, {0, 0.785f, 0.985f}}, two),
            .route = {{0, 0.93f, 0.5f}, {0, 0.88f, 0.64f}, {0, 0.81f, 0.985f}, {0, 0.79f, 1.05f}},
        },
        {
            .scene = "Level6",
            .speedKnob = 0.03f,
            .strokes = Rails({{0.017f, 0.9f, 0.533f}, {0.045f, 0.86f, 0.64f}, {0.13f, 0.845f, 0.935f}}, two),
            .route = {{0, 0.93f, 0.5f}, {0.045f, 0.885f, 0.64f}, {0.13f, 0.87f, 0.935f}, {0.14f, 0.7f, 1.06f}},
        },
        {
            .scene = "Level7",
            .speedKnob = 0.03f,
            .strokes = Rails({{0, 0.9f, 0.535f}, {0, 0.97f, 0.85f}}, trough),
            .route = {{0, 0.93f, 0.5f}, {0, 0.998f, 0.85f}, {0, 0.98f, 0.92f}},
            .rollingSpeed = 0.5f,
        },
        {
            .scene = "Level8",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{-0.025f, 0.9f, 0.525f}, {-0.21f, 0.88f, 0.6f}, {-0.21f, 0.845f, 0.98f}, {-0.07f, 0.805f, 0.98f}},
                             thinTrough),
            .route = {{0, 0.93f, 0.5f}, {-0.21f, 0.91f, 0.6f}, {-0.21f, 0.875f, 0.98f}, {-0.02f, 0.81f, 0.98f}},
        },
        {
            .scene = "Level9",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{0.012f, 0.9f, 0.535f}, {0.12f, 0.835f, 0.78f}, {-0.082f, 0.765f, 0.948f}}, thinTrough),
            .route = {{0, 0.93f, 0.5f}, {0.12f, 0.86f, 0.78f}, {-0.082f, 0.79f, 0.948f}, {-0.12f, 0.77f, 0.98f}},
        },
        {
            .scene = "Level10",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{0.012f, 0.9f, 0.53f}, {0.1f, 0.88f, 0.66f}, {-0.1f, 0.85f, 0.86f}, {-0.025f, 0.785f, 0.997f}},
                             thinTrough),
            .route = {{0, 0.93f, 0.5f}, {0.1f, 0.905f, 0.66f}, {-0.1f, 0.875f, 0.86f}, {-0.025f, 0.81f, 0.997f},
                      {0, 0.79f, 1.04f}},
        },
        {
            .scene = "Level11",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{-0.015f, 0.9f, 0.53f}, {-0.215f, 0.895f, 0.64f}, {-0.215f, 0.94f, 0.89f}}, thinTrough),
            .route = {{0, 0.93f, 0.5f}, {-0.215f, 0.925f, 0.64f}, {-0.215f, 0.968f, 0.89f}, {-0.215f, 0.96f, 0.95f}},
            .rollingSpeed = 0.5f,
        },
        {
            .scene = "Level12",
            .speedKnob = 0.03f,
            .widthKnob = -0.03f,
            .strokes = Rails({{0.015f, 0.9f, 0.535f}, {0.1f, 0.86f, 0.7f}, {-0.07f, 0.845f, 0.9f}}, thinTrough),
            .route = {{0, 0.93f, 0.5f}, {0.1f, 0.885f, 0.7f}, {-0.07f, 0.87f, 0.9f}, {-0.15f, 0.7f, 1.02f}},
        },
    };
    return SOLUTIONS;
}

const LevelSolution& LevelSolutionOf(const std::string& scene) {
    const auto& solutions = LevelSolutions();
    const auto found = std::find_if(solutions.begin(), solutions.end(),
                                    [&](const LevelSolution& solution) { return solution.scene == scene; });
    // An unknown name throws, as there is no entry a reference could be returned to.
    if (found == solutions.end()) throw std::invalid_argument("no solution for the scene " + scene);
    return *found;
}

}  // namespace ballpoint
