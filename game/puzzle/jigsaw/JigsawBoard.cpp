/*
 * Runs the rules of the jigsaw: where each piece lies on the table, how it is turned, which group
 * it belongs to and how the pieces are stacked. A group goes by its lowest piece index and moves
 * as one rigid whole; pieces that are home are fixed and can no longer be grabbed or turned. After
 * deal or restore, dragging, turning and key steps change places freely, and settle then snaps the
 * group to neighbours or to its home. The listener hears of joins first, then of a group reaching
 * home, then of the solved board.
 */
#include "game/puzzle/jigsaw/JigsawBoard.h"

#include "game/puzzle/BoardScore.h"
#include "game/puzzle/jigsaw/JigsawListener.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

/// Room left between the boxes of neighbouring slots.
const int kSlotGap = 4;
const int kTurns = 4;
/// How far a piece that finds no slot of its own lies from the one before
/// it in the same slot, in parts of a slot.
const int kOverflowShiftParts = 8;

const JigsawCut::Side kSides[] = {JigsawCut::Top, JigsawCut::Right, JigsawCut::Bottom, JigsawCut::Left};

// The comparisons are strict, so boxes that only touch do not overlap: one at x 0 with width 134
// and one at x 134 are apart.
bool overlaps(const PixelBox& a, const PixelBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The side of the square slots pieces are spread in: every piece fits at
/// any turn.
int slotSideFor(const JigsawCut& cut)
{
    // Starting at 1 keeps the side positive even for a cut without pieces; slotsAround steps by it
    // and would never end with 0.
    int side = 1;
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        side = std::max({side, cut.mask(piece).box.width, cut.mask(piece).box.height});
    return side + kSlotGap;
}

/// The slots of the table, row by row, that leave the frame free.
std::vector<PixelBox> slotsAround(const JigsawBoard::Table& table, int side, int frameWidth, int frameHeight)
{
    const PixelBox frame{table.frameX, table.frameY, frameWidth, frameHeight};
    std::vector<PixelBox> slots;
    // Slots lie on a grid from the table's top left corner, and one that would stick out is left
    // off. With side 134 and a table 500 wide, columns start at 0, 134 and 268; a fourth would end
    // at 536.
    for (int y = 0; y + side <= table.height; y += side)
        for (int x = 0; x + side <= table.width; x += side) {
            const PixelBox slot{x, y, side, side};
            if (!overlaps(slot, frame))
                slots.push_back(slot);
        }
    return slots;
}

/// Mixes values with numbers from engine, the same way with every standard
/// library.
void mix(std::vector<int>& values, std::mt19937& engine)
{
    // An element may be exchanged with itself here, so values can stay in place. The engine's
    // numbers are used directly because std::shuffle may give different orders in different
    // libraries, and the same seed has to give the same deal.
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[engine() % i]);
}

} // namespace

JigsawBoard::Table JigsawBoard::roomyTable(const JigsawCut& cut)
{
    const int side = slotSideFor(cut);
    Table table;
    // The margin grows by one slot at a time until there is room. For a cut of 800 x 600 and side
    // 134, margin 134 leaves 12 free slots with 6 to spare, enough for 6 pieces; margin 268 leaves
    // 42 with 8 to spare, enough for 34.
    for (int margin = side;; margin += side) {
        table.width = cut.width() + 2 * margin;
        table.height = cut.height() + 2 * margin;
        table.frameX = margin;
        table.frameY = margin;
        // A column of slots to spare, so that the border pieces gathered in
        // whole columns leave a slot for every other piece.
        const int spare = table.height / side;
        if (slotsAround(table, side, cut.width(), cut.height()).size() >=
            static_cast<std::size_t>(cut.pieceCount() + spare))
            return table;
    }
}

JigsawBoard::JigsawBoard(const JigsawCut& cut, const Table& table, bool turning)
    : cut_(cut), table_(table), turning_(turning)
{
    const int count = cut.pieceCount();
    // quarter_ is both the farthest distance at which pieces snap and the length of a key step:
    // cells of 100 x 80 give 20.
    if (count > 0)
        quarter_ = std::max(1, static_cast<int>(std::min(cut.cellWidth(), cut.cellHeight()) / 4));
    places_.resize(static_cast<std::size_t>(count));
    fixed_.assign(static_cast<std::size_t>(count), true);
    for (int piece = 0; piece < count; ++piece) {
        const PixelBox home = homeBox(piece);
        // The board starts out finished: every piece is fixed at home in the single group 0, until
        // deal or restore changes that.
        places_[static_cast<std::size_t>(piece)] = Place{home.x, home.y, 0, 0};
        stacking_.push_back(piece);
    }
}

// Gives the piece's box within the whole picture after the picture has been turned clockwise. In a
// 400 x 300 picture, the box at (10, 20) of 50 x 40 goes to (240, 10) with 40 x 50, and the
// picture becomes 300 x 400. The difference between two pieces' turned boxes is therefore the
// offset they must have on the table when joined.
PixelBox JigsawBoard::turnedBox(int piece, int turn) const
{
    PixelBox box = cut_.mask(piece).box;
    int width = cut_.width(), height = cut_.height();
    for (int n = 0; n < turn; ++n) {
        box = PixelBox{height - box.y - box.height, box.x, box.height, box.width};
        std::swap(width, height);
    }
    return box;
}

PixelBox JigsawBoard::boxOnTable(int piece) const
{
    const Place& at = place(piece);
    // Only the size is taken from the turned box; its position is in the picture, not on the
    // table.
    const PixelBox turned = turnedBox(piece, at.turn);
    return PixelBox{at.x, at.y, turned.width, turned.height};
}

PixelBox JigsawBoard::homeBox(int piece) const
{
    const PixelBox box = cut_.mask(piece).box;
    return PixelBox{table_.frameX + box.x, table_.frameY + box.y, box.width, box.height};
}

std::vector<int> JigsawBoard::groupOf(int piece) const
{
    std::vector<int> members;
    const int key = groupKey(piece);
    // The key is the lowest index in the group, so the search can start there, and the members
    // come out in ascending order.
    for (int other = key; other < pieceCount(); ++other)
        if (groupKey(other) == key)
            members.push_back(other);
    return members;
}

void JigsawBoard::deal(std::uint32_t seed)
{
    // The order is drawn first and the turns after it from the same engine, so changing the
    // sequence of draws would change the deal that a seed gives.
    std::mt19937 engine(seed);
    const int count = pieceCount();
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int piece = 0; piece < count; ++piece)
        order[static_cast<std::size_t>(piece)] = piece;
    mix(order, engine);

    const int side = slotSideFor(cut_);
    std::vector<PixelBox> slots = slotsAround(table_, side, cut_.width(), cut_.height());
    if (slots.empty())
        slots.push_back(PixelBox{0, 0, side, side});
    for (int n = 0; n < count; ++n) {
        const int piece = order[static_cast<std::size_t>(n)];
        Place& at = places_[static_cast<std::size_t>(piece)];
        at.turn = turning_ ? static_cast<int>(engine() % kTurns) : 0;
        at.group = piece;
        const PixelBox box = turnedBox(piece, at.turn);
        const PixelBox& slot = slots[static_cast<std::size_t>(n) % slots.size()];
        // When the slots run out, pieces go round them again, each round shifted further so that
        // the lower ones stay visible. With 42 slots of side 134, pieces 0 to 41 are not shifted,
        // 42 to 83 are shifted by 16 and the next round by 33.
        const int shift = static_cast<int>(static_cast<std::size_t>(n) / slots.size()) * side / kOverflowShiftParts;
        at.x = slot.x + (side - box.width) / 2 + shift;
        at.y = slot.y + (side - box.height) / 2 + shift;
    }
    fixed_.assign(static_cast<std::size_t>(count), false);
    stacking_ = order;
    held_ = selected_ = touched_ = hintTarget_ = -1;
    heldMoved_ = selectedMoved_ = false;
    moves_ = hintHalves_ = 0;
    toldSolved_ = false;
    // A piece may have been dealt onto its own place.
    for (int piece = 0; piece < count; ++piece)
        if (!isFixed(piece))
            homeCheck(piece);
}

// Checks everything before it writes anything, so a refused state leaves the board as it was. No
// listener is called.
bool JigsawBoard::restore(const std::vector<Place>& places, const std::vector<int>& stacking, int moves,
                          int hintHalves)
{
    const int count = pieceCount();
    if (places.size() != static_cast<std::size_t>(count) || stacking.size() != places.size() || moves < 0 ||
        hintHalves < 0)
        return false;
    // With the sizes equal, no index out of range and none twice, stacking must name every piece
    // exactly once.
    std::vector<bool> stacked(places.size(), false);
    for (int piece : stacking) {
        if (piece < 0 || piece >= count || stacked[static_cast<std::size_t>(piece)])
            return false;
        stacked[static_cast<std::size_t>(piece)] = true;
    }
    for (int piece = 0; piece < count; ++piece) {
        const Place& at = places[static_cast<std::size_t>(piece)];
        // The group must be named by its lowest member, and that member must name itself; groupOf
        // and selectNext depend on this.
        if (at.turn < 0 || at.turn >= kTurns || (!turning_ && at.turn != 0) || at.group < 0 || at.group > piece ||
            places[static_cast<std::size_t>(at.group)].group != at.group)
            return false;
        const Place& key = places[static_cast<std::size_t>(at.group)];
        // Each piece must lie from its group's key piece exactly as in the picture at the same
        // turn, since later moves shift the whole group and would carry any error along.
        const PixelBox mine = turnedBox(piece, at.turn), theirs = turnedBox(at.group, at.turn);
        if (key.turn != at.turn || at.x - key.x != mine.x - theirs.x || at.y - key.y != mine.y - theirs.y)
            return false;
    }
    // Every group is one piece of cloth: its pieces reach each other
    // through neighbours of the group.
    std::vector<bool> reached(places.size(), false);
    for (int piece = 0; piece < count; ++piece) {
        if (places[static_cast<std::size_t>(piece)].group != piece)
            continue;
        // The search spreads from the key piece to neighbours of the same group. If pieces 0, 1
        // and 2 lie in a row and only 0 and 2 share a group, 2 is never reached and the state is
        // refused.
        std::vector<int> open{piece};
        reached[static_cast<std::size_t>(piece)] = true;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            for (JigsawCut::Side side : kSides) {
                const int next = cut_.neighbour(at, side);
                if (next >= 0 && !reached[static_cast<std::size_t>(next)] &&
                    places[static_cast<std::size_t>(next)].group == piece) {
                    reached[static_cast<std::size_t>(next)] = true;
                    open.push_back(next);
                }
            }
        }
    }
    if (std::find(reached.begin(), reached.end(), false) != reached.end())
        return false;

    places_ = places;
    stacking_ = stacking;
    for (int piece = 0; piece < count; ++piece) {
        // The offsets within each group are already checked, so the key piece at its exact home
        // means that the whole group is home.
        const Place& key = place(groupKey(piece));
        const PixelBox home = homeBox(groupKey(piece));
        fixed_[static_cast<std::size_t>(piece)] = key.turn == 0 && key.x == home.x && key.y == home.y;
    }
    held_ = selected_ = touched_ = hintTarget_ = -1;
    heldMoved_ = selectedMoved_ = false;
    moves_ = moves;
    hintHalves_ = hintHalves;
    // A board restored in its finished state counts as already announced, so boardSolved is not
    // called for it again.
    toldSolved_ = isSolved();
    return true;
}

int JigsawBoard::pieceAt(int x, int y) const
{
    // The end of stacking_ is the top, so the search runs backwards and the uppermost piece wins.
    // A point inside a box but outside the piece's mask falls through to the pieces below.
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        const int piece = *it;
        const Place& at = place(piece);
        const PixelBox box = boxOnTable(piece);
        int u = x - box.x, v = y - box.y;
        if (u < 0 || v < 0 || u >= box.width || v >= box.height)
            continue;
        // Back through the turns to the upright box: a clockwise turn took
        // (i, j) of a w x h box to (h - 1 - j, i).
        int width = box.width, height = box.height;
        for (int n = 0; n < at.turn; ++n) {
            const int i = v, j = width - 1 - u;
            u = i;
            v = j;
            std::swap(width, height);
        }
        const PixelBox& upright = cut_.mask(piece).box;
        if (cut_.mask(piece).contains(upright.x + u, upright.y + v))
            return piece;
    }
    return -1;
}

void JigsawBoard::moveGroup(int group, int dx, int dy)
{
    for (Place& at : places_)
        if (at.group == group) {
            at.x += dx;
            at.y += dy;
        }
}

// Moves the group to the end of stacking_, which is the top. The partition is stable, so the
// pieces keep their order among themselves, inside the group and outside it.
void JigsawBoard::raise(int group)
{
    std::stable_partition(stacking_.begin(), stacking_.end(),
                          [this, group](int piece) { return groupKey(piece) != group; });
}

void JigsawBoard::lower(int group)
{
    std::stable_partition(stacking_.begin(), stacking_.end(),
                          [this, group](int piece) { return groupKey(piece) == group; });
}

bool JigsawBoard::grab(int piece)
{
    if (piece < 0 || piece >= pieceCount() || isFixed(piece))
        return false;
    held_ = piece;
    heldMoved_ = false;
    touched_ = piece;
    raise(groupKey(piece));
    return true;
}

void JigsawBoard::drag(int dx, int dy)
{
    if (held_ < 0 || (dx == 0 && dy == 0))
        return;
    moveGroup(groupKey(held_), dx, dy);
    // This stays set even if the group is dragged back to where it began, so such a drag still
    // counts as a move.
    heldMoved_ = true;
}

void JigsawBoard::release()
{
    if (held_ < 0)
        return;
    const int piece = held_;
    held_ = -1;
    if (heldMoved_)
        ++moves_;
    // Settling also follows a grab without a drag, which counts no move but can still snap, for
    // example after the group was turned in the hand.
    settle(piece);
}

bool JigsawBoard::turn(int piece)
{
    if (!turning_ || piece < 0 || piece >= pieceCount() || isFixed(piece))
        return false;
    const int group = groupKey(piece);
    int left = place(piece).x, top = place(piece).y, right = left, bottom = top;
    for (int member : groupOf(piece)) {
        const PixelBox box = boxOnTable(member);
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    // About the middle of the group's box: (x, y) goes to
    // (cx + cy - y, cy - cx + x). When the middle lies on half pixels the
    // sums are rounded up and down on alternate turns, so that four turns
    // bring the group back exactly where it was.
    const int sum = left + right + top + bottom, difference = top + bottom - left - right;
    // The sum and the difference are both odd or both even, so one correction makes both divisible
    // by 2. A 50 x 41 piece at (100, 100) has sum 491 and difference -9: at turn 0 it goes to
    // (104, 95), and the next turn, rounding up, brings it back to (100, 100).
    const int half = (sum & 1) == 0 ? 0 : place(piece).turn % 2 == 1 ? 1 : -1;
    const int across = (sum + half) / 2, down = (difference + half) / 2;
    for (int member : groupOf(piece)) {
        // The box has to be read before the place changes, since it depends on the old position
        // and turn. Its old bottom left corner becomes the new top left.
        const PixelBox box = boxOnTable(member);
        Place& at = places_[static_cast<std::size_t>(member)];
        at.x = across - box.y - box.height;
        at.y = down + box.x;
        at.turn = (at.turn + 1) % kTurns;
    }
    touched_ = piece;
    // A group still held in the hand is not snapped now; release settles it.
    if (held_ < 0 || groupKey(held_) != group)
        settle(piece);
    return true;
}

// Takes two group keys and keeps the lower one, so the key stays the lowest member. It moves
// nothing: the caller must have brought the groups into line. If either is fixed, the merged group
// is fixed as a whole.
void JigsawBoard::mergeGroups(int into, int from)
{
    const int key = std::min(into, from);
    const bool fixed = isFixed(into) || isFixed(from);
    for (int piece = 0; piece < pieceCount(); ++piece) {
        Place& at = places_[static_cast<std::size_t>(piece)];
        if (at.group == into || at.group == from) {
            at.group = key;
            fixed_[static_cast<std::size_t>(piece)] = fixed;
        }
    }
}

// Each round looks for the closest neighbour from another group at the same turn, moves this group
// to it and merges the two. Rounds repeat because the larger group has new neighbours that may
// also be in reach, and they end because every merge leaves one group fewer.
void JigsawBoard::settle(int piece)
{
    if (isFixed(piece))
        return;
    bool joined = false;
    bool wentHome = false;
    for (;;) {
        int bestPartner = -1, bestDx = 0, bestDy = 0;
        double bestDistance = quarter_ + 0.5;
        for (int member : groupOf(piece)) {
            const Place& mine = place(member);
            for (JigsawCut::Side side : kSides) {
                const int other = cut_.neighbour(member, side);
                if (other < 0 || groupKey(other) == mine.group || place(other).turn != mine.turn)
                    continue;
                const PixelBox a = turnedBox(member, mine.turn), b = turnedBox(other, mine.turn);
                // This is how far the group has to move to fit the neighbour. With mine at (100,
                // 100), the neighbour at (195, 103) and a picture offset of (90, 0), it is (5, 3),
                // a distance of about 5.8, which snaps when quarter_ is 20.
                const int dx = place(other).x - mine.x - (b.x - a.x);
                const int dy = place(other).y - mine.y - (b.y - a.y);
                const double distance = std::hypot(dx, dy);
                if (distance <= quarter_ && distance < bestDistance) {
                    bestDistance = distance;
                    bestPartner = other;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
        }
        if (bestPartner < 0)
            break;
        moveGroup(groupKey(piece), bestDx, bestDy);
        joined = true;
        // A fixed neighbour is at its own home, so fitting it puts this group home too. goHome
        // then does the merging, and the search can stop.
        if (isFixed(bestPartner)) {
            goHome(piece);
            wentHome = true;
            break;
        }
        mergeGroups(groupKey(piece), groupKey(bestPartner));
    }
    if (!wentHome)
        wentHome = homeCheck(piece);
    if (joined && listener_)
        listener_->piecesJoined(piece, joinedCount());
    if (wentHome && listener_)
        listener_->groupHome(piece);
    tellSolved();
}

bool JigsawBoard::homeCheck(int piece)
{
    const Place& at = place(piece);
    const PixelBox home = homeBox(piece);
    // Testing one piece is enough: at turn 0 the members of a group are all equally far from their
    // homes.
    if (isFixed(piece) || at.turn != 0 || std::hypot(at.x - home.x, at.y - home.y) > quarter_)
        return false;
    goHome(piece);
    return true;
}

void JigsawBoard::goHome(int piece)
{
    // The list is taken before the merging below, which can change the group and its key.
    const std::vector<int> members = groupOf(piece);
    for (int member : members) {
        const PixelBox home = homeBox(member);
        Place& at = places_[static_cast<std::size_t>(member)];
        at.x = home.x;
        at.y = home.y;
        at.turn = 0;
        fixed_[static_cast<std::size_t>(member)] = true;
        // A group that is home can no longer be moved, so it is let go here whether it was held or
        // selected.
        if (held_ == member)
            held_ = -1;
        if (selected_ == member)
            selected_ = -1;
    }
    // Fixed neighbours become one group, but fixed pieces that do not touch keep separate groups
    // until the gap between them is filled.
    for (int member : members)
        for (JigsawCut::Side side : kSides) {
            const int other = cut_.neighbour(member, side);
            if (other >= 0 && isFixed(other) && groupKey(other) != groupKey(member))
                mergeGroups(groupKey(member), groupKey(other));
        }
    // Fixed pieces go to the bottom so that they cannot cover loose ones.
    lower(groupKey(piece));
}

void JigsawBoard::tellSolved()
{
    if (toldSolved_ || !isSolved())
        return;
    toldSolved_ = true;
    if (listener_)
        listener_->boardSolved();
}

void JigsawBoard::gatherEdges()
{
    const int side = slotSideFor(cut_);
    std::vector<PixelBox> slots = slotsAround(table_, side, cut_.width(), cut_.height());
    if (slots.empty())
        return;
    std::vector<int> borders, inners;
    // Only loose single pieces are gathered; joined groups and fixed pieces stay where they are.
    // Pieces keep their turn, nothing snaps and no move is counted.
    for (int piece = 0; piece < pieceCount(); ++piece)
        if (!isFixed(piece) && groupOf(piece).size() == 1)
            (cut_.isBorder(piece) ? borders : inners).push_back(piece);
    // Whole columns of slots from the table's left side, as many as the
    // border pieces need, each column from the top.
    std::stable_sort(slots.begin(), slots.end(), [](const PixelBox& a, const PixelBox& b) { return a.x < b.x; });
    // The sort is stable and the slots came row by row, so each column runs from the top. For 10
    // border pieces and columns of 8, the count goes on to 16 to fill the second column. Without
    // border pieces it stays 0 and nothing is moved.
    std::size_t edgeCount = 0;
    while (edgeCount < slots.size() && (edgeCount < borders.size() || (edgeCount > 0 &&
                                                                       slots[edgeCount].x == slots[edgeCount - 1].x)))
        ++edgeCount;
    if (edgeCount == 0)
        return;
    const std::vector<PixelBox> edgeSlots(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(edgeCount));
    const std::vector<PixelBox> otherSlots(slots.begin() + static_cast<std::ptrdiff_t>(edgeCount), slots.end());

    auto layInSlot = [this, side](int piece, const PixelBox& slot, int shift) {
        Place& at = places_[static_cast<std::size_t>(piece)];
        const PixelBox box = turnedBox(piece, at.turn);
        at.x = slot.x + (side - box.width) / 2 + shift;
        at.y = slot.y + (side - box.height) / 2 + shift;
    };
    for (std::size_t n = 0; n < borders.size(); ++n) {
        const int shift = static_cast<int>(n / edgeSlots.size()) * side / kOverflowShiftParts;
        layInSlot(borders[n], edgeSlots[n % edgeSlots.size()], shift);
        raise(borders[n]);
    }

    // The edge area reaches to the right side of its last column.
    const int edgeRight = edgeSlots.back().x + side;
    auto inEdgeArea = [edgeRight](const PixelBox& box) { return box.x < edgeRight; };
    std::vector<int> movers;
    for (int piece : inners)
        if (inEdgeArea(boxOnTable(piece)))
            movers.push_back(piece);
    if (movers.empty() || otherSlots.empty())
        return;
    std::vector<PixelBox> freeSlots;
    for (const PixelBox& slot : otherSlots) {
        bool taken = false;
        // Slots under other movers count as free, since those pieces are about to leave. If every
        // slot is taken, all the slots outside the edge area are used.
        for (int piece = 0; piece < pieceCount() && !taken; ++piece)
            taken = std::find(movers.begin(), movers.end(), piece) == movers.end() &&
                    overlaps(slot, boxOnTable(piece));
        if (!taken)
            freeSlots.push_back(slot);
    }
    const std::vector<PixelBox>& targets = freeSlots.empty() ? otherSlots : freeSlots;
    for (std::size_t n = 0; n < movers.size(); ++n) {
        const int shift = static_cast<int>(n / targets.size()) * side / kOverflowShiftParts;
        layInSlot(movers[n], targets[n % targets.size()], shift);
    }
}

JigsawBoard::Hint JigsawBoard::hint(std::uint32_t nowMs)
{
    // The held piece comes first, then the one last touched if it is still loose, then the loose
    // piece with the lowest index.
    int target = held_ >= 0 ? held_ : touched_ >= 0 && !isFixed(touched_) ? touched_ : -1;
    for (int piece = 0; piece < pieceCount() && target < 0; ++piece)
        if (!isFixed(piece))
            target = piece;
    Hint answer;
    if (target < 0)
        return answer;
    answer.piece = target;
    answer.home = homeBox(target);
    // Every request counts one half, so showing a home and then sending the group there makes one
    // whole hint.
    ++hintHalves_;
    // The groups are compared rather than the pieces, so the second request also works through
    // another piece of the same group. A request exactly kSecondHintMs after the first is too late
    // and starts over.
    if (hintTarget_ >= 0 && !isFixed(hintTarget_) && groupKey(hintTarget_) == groupKey(target) &&
        nowMs - hintAt_ < BoardScore::kSecondHintMs) {
        hintTarget_ = -1;
        goHome(target);
        answer.kind = Hint::FlewHome;
        if (listener_)
            listener_->groupHome(target);
        tellSolved();
        return answer;
    }
    hintTarget_ = target;
    hintAt_ = nowMs;
    answer.kind = Hint::ShowHome;
    return answer;
}

int JigsawBoard::selectNext(bool backward)
{
    // Each loose group is listed once, by its key, in ascending order. With keys 0, 3 and 7 and
    // group 3 selected, forward gives 7 and backward 0; past either end the choice wraps round.
    // With nothing selected, forward starts at 0 and backward at 7.
    std::vector<int> keys;
    for (int piece = 0; piece < pieceCount(); ++piece)
        if (!isFixed(piece) && groupKey(piece) == piece)
            keys.push_back(piece);
    if (keys.empty()) {
        selected_ = -1;
        return -1;
    }
    const int current = selected_ >= 0 ? groupKey(selected_) : -1;
    if (backward) {
        auto before = std::lower_bound(keys.begin(), keys.end(), current < 0 ? keys.back() + 1 : current);
        selected_ = before == keys.begin() ? keys.back() : *(before - 1);
    } else {
        auto after = std::upper_bound(keys.begin(), keys.end(), current);
        selected_ = after == keys.end() ? keys.front() : *after;
    }
    touched_ = selected_;
    selectedMoved_ = false;
    return selected_;
}

void JigsawBoard::stepSelected(int columnSteps, int rowSteps)
{
    if (selected_ < 0)
        return;
    const int group = groupKey(selected_);
    raise(group);
    // Steps as long as the snap distance can always bring a group into reach of its place: with
    // 20, the nearest point is at most 10 off each way, about 14 in all.
    moveGroup(group, columnSteps * quarter_, rowSteps * quarter_);
    touched_ = selected_;
    selectedMoved_ = selectedMoved_ || columnSteps != 0 || rowSteps != 0;
}

void JigsawBoard::dropSelected()
{
    if (selected_ < 0)
        return;
    const int piece = selected_;
    if (selectedMoved_)
        ++moves_;
    selectedMoved_ = false;
    settle(piece);
    // Settling may have merged the group under a lower key, so the selection moves to the new key,
    // or is cleared if the group went home.
    selected_ = isFixed(piece) ? -1 : groupKey(piece);
}

int JigsawBoard::joinedCount() const
{
    std::map<int, int> sizes;
    for (const Place& at : places_)
        ++sizes[at.group];
    int joined = 0;
    // A fixed piece counts even when it is alone. With one fixed single piece, a loose pair and
    // three loose singles, the result is 3.
    for (int piece = 0; piece < pieceCount(); ++piece)
        if (isFixed(piece) || sizes[groupKey(piece)] > 1)
            ++joined;
    return joined;
}

std::string JigsawBoard::joinedText() const
{
    return std::to_string(joinedCount()) + " / " + std::to_string(pieceCount());
}

bool JigsawBoard::isSolved() const
{
    // A board without pieces is not solved, although none of its pieces is loose.
    return pieceCount() > 0 && std::find(fixed_.begin(), fixed_.end(), false) == fixed_.end();
}
