#pragma once
// ImageMaterial: the material an Image is drawn with, when it is not the plain one.
// It sits beside the Image on the same object. The render back ends know the shaders
// named in ImageEffect.h; with "Custom/Distort" what lies under the image is shifted
// sideways by "_Params".x before the image itself is drawn over it.
//
// This header is free of SDL: game code uses it.

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace hb {

class ImageMaterial : public Component {
public:
    Material material;
};

}  // namespace hb
