/*
 * Keeps a list of changed rectangles for one frame. Each new one is clipped to the screen, then
 * merged with listed ones until nothing more fits, and only then stored, so the list is never left
 * half merged.
 */
#include "Graphics/DamageList.h"

#include <algorithm>

namespace {

long long area(const Rect& r)
{
    // Widened before multiplying, so the product is not computed in int.
    return static_cast<long long>(r.w) * r.h;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons: rectangles that only share an edge do not overlap, so add keeps them
    // apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect boundingBox(const Rect& a, const Rect& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return Rect{left, top, right - left, bottom - top};
}

} // namespace

DamageList::DamageList(int width, int height) : width_(width), height_(height)
{
}

void DamageList::add(const Rect& areaToAdd)
{
    const int left = std::max(areaToAdd.x, 0);
    const int top = std::max(areaToAdd.y, 0);
    const int right = std::min(areaToAdd.x + areaToAdd.w, width_);
    const int bottom = std::min(areaToAdd.y + areaToAdd.h, height_);
    if (right <= left || bottom <= top)
        return;
    Rect added{left, top, right - left, bottom - top};
    // Merging can make a rectangle that swallows or overlaps others, so the
    // search starts again after every merge.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (contains(*it, added))
                return;
            const Rect box = boundingBox(*it, added);
            // Two 10x10 squares offset by (2, 0) have a 12x10 box, 120 <= 200, and merge. Offset
            // by (9, 9) the box is 361 and both stay.
            if (contains(added, *it) || (overlap(*it, added) && area(box) <= area(*it) + area(added))) {
                added = box;
                // The erase invalidates the iterator, hence the break. Each merge shortens the
                // list, so the outer loop ends.
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(added);
}

bool DamageList::intersects(const Rect& area) const
{
    for (const Rect& r : rects_)
        if (overlap(r, area))
            return true;
    return false;
}

long long DamageList::pixels() const
{
    long long total = 0;
    for (const Rect& r : rects_)
        total += area(r);
    return total;
}
