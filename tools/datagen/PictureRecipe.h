#pragma once

#include "Image.h"

#include <functional>
#include <string>
#include <vector>

/// Every puzzle picture has the board's size in art units; it is painted at
/// scale 1 and at kPictureDetailScale.
const int kPictureWidth = 400;
const int kPictureHeight = 300;
const int kPictureDetailScale = 4;

/// One picture of a package: its file title (no blanks or commas, as package
/// manifests require) and how to paint it at a scale. Painting is
/// deterministic.
struct PictureRecipe {
    std::string title;
    std::function<Image(int scale)> paint;
};

struct PicturePackageRecipe {
    std::string name;
    std::vector<PictureRecipe> pictures;
};

std::vector<PictureRecipe> landscapePictures();
std::vector<PictureRecipe> patternPictures();
std::vector<PictureRecipe> fractalPictures();
std::vector<PictureRecipe> animalPictures();

/// Haze over a whole picture: colour and light drift with smooth noise and
/// from side to side, so that even plain regions differ square by square.
void atmosphere(Image& image, std::uint64_t seed, float strength);
