#pragma once
// Copies between pictures done on their pixels, for the sprites and bars a
// window paints into a picture of its own: a system blit with a colour key
// builds masks for every call, while a cell is a few hundred pixels.
#include "base/Geometry.h"

class CPixelImage;

// Copies sourceRect of source onto dest of target, scaled to dest by the
// nearest pixel; pixels of the key colour are left out. Pixels that fall
// outside either picture are skipped.
void TransparentCopy(CPixelImage& target, const Rect& dest, const CPixelImage& source, const Rect& sourceRect,
                     Color key);

// Copies all of source with its top-left corner at at; pixels that fall
// outside target are skipped.
void CopyPixels(CPixelImage& target, Point at, const CPixelImage& source);
