// Light on raised shapes: a shape's coverage becomes a height field with
// sloped rims (a bevel), whose surface normals are then lit.
#pragma once

#include "tools/content/picture/image.h"

namespace content {

struct Normal {
  double x = 0.0;  // to the right
  double y = 0.0;  // downwards
  double z = 1.0;  // towards the viewer
};

// Heights 0..1: the coverage blurred over `bevel` pixels, kept inside the
// shape, so the rims slope and the insides stay flat.
Image<double> BevelHeights(const Image<double>& coverage, double bevel);

// Normals of a height field whose height 1 stands `depth` pixels high.
Image<Normal> SurfaceNormals(const Image<double>& heights, double depth);

struct Light {
  Normal direction{-0.5, -0.6, 0.62};  // towards the light: from the upper left
  double ambient = 0.25;
  double diffuse = 0.75;
  double specular = 0.6;
  double shininess = 24.0;
};

// Diffuse brightness (ambient + diffuse terms) and the specular highlight.
double Diffuse(const Normal& n, const Light& light);
double Specular(const Normal& n, const Light& light);

}  // namespace content
