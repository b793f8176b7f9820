#pragma once

#include "Image.h"

#include <functional>
#include <string>
#include <vector>

/// Every puzzle picture has the board's size.
const int kPictureWidth = 400;
const int kPictureHeight = 300;

/// One picture of a package: its file title (no blanks or commas, as package
/// manifests require) and how to paint it. Painting is deterministic.
struct PictureRecipe {
    std::string title;
    std::function<Image()> paint;
};

struct PicturePackageRecipe {
    std::string name;
    std::vector<PictureRecipe> pictures;
};

std::vector<PictureRecipe> landscapePictures();
std::vector<PictureRecipe> patternPictures();
std::vector<PictureRecipe> fractalPictures();
