#pragma once
// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#include <cmath>

#include "openfl/geom/Point.h"

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a, double b, double c, double d, double tx, double ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    void identity() { *this = Matrix(); }

    // This transform followed by m.
    void concat(const Matrix& m) {
        Matrix r;
        r.a = a * m.a + b * m.c;
        r.b = a * m.b + b * m.d;
        r.c = c * m.a + d * m.c;
        r.d = c * m.b + d * m.d;
        r.tx = tx * m.a + ty * m.c + m.tx;
        r.ty = tx * m.b + ty * m.d + m.ty;
        *this = r;
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }
    // Radians; positive turns clockwise on screen (y points down).
    void rotate(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        concat(Matrix(cs, sn, -sn, cs, 0, 0));
    }
    // A singular matrix becomes the identity.
    void invert() {
        double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) {
            identity();
            return;
        }
        Matrix r(d / det, -b / det, -c / det, a / det, 0, 0);
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        *this = r;
    }
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};
