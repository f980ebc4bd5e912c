#pragma once
// The wipe brush done the plain way, as a yardstick for scour::TextureWiper (its test compares pixels
// and counts, the wipe bench compares times): every wipe reads all pixels of the texture, reads and
// writes the disc pixel by pixel through GetPixel/SetPixel (coordinates outside the texture land on the
// edge pixel), publishes the whole texture and counts a pixel when it differed from (0, 0, 0, 0).
//
// A pixel is counted when it is written, so the count is the number of pixels changed either way. Where
// the brush's centre lies outside the texture (u or v of 1, or past an edge) the clamped writes smear the
// part of the disc beyond the edge onto the edge row or column; TextureWiper clips the brush instead.
// Wherever the centre is on the texture the two change the same pixels and count the same.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/TextureWiper.h"

namespace scour::test {

class ReferenceWipe {
  public:
    // One frame of rubbing; the stain must have a main texture.
    WipeResult Wipe(engine::Transform& stain, engine::Vec2 uv) {
        if (!colorDic.contains(stain.Handle())) colorDic[stain.Handle()] = 0;
        m_tex = stain.GetGameObject().GetComponent<engine::MeshRenderer>()->GetMaterial().MainTexture();
        if (std::find(dirtyTex.begin(), dirtyTex.end(), m_tex) == dirtyTex.end()) dirtyTex.push_back(m_tex);
        m_textureColorsStart = m_tex->GetPixels();
        if (!dirtyDic.contains(m_tex->Handle())) dirtyDic[m_tex->Handle()] = m_textureColorsStart;
        size = 100;
        const int half = size / 2;
        const int x0 = static_cast<int>(std::floor(uv.x * static_cast<float>(m_tex->Width()) - half));
        const int y0 = static_cast<int>(std::floor(uv.y * static_cast<float>(m_tex->Height()) - half));
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) {
                const double d =
                    std::sqrt(static_cast<double>((j - half) * (j - half) + (i - half) * (i - half)));
                if (d > half) continue;
                if (m_tex->GetPixel(x0 + i, y0 + j) != m_color) {
                    colorDic[stain.Handle()] += 1;
                    m_tex->SetPixel(x0 + i, y0 + j, m_color);
                }
            }
        }
        const float percent = TextureWiper::Threshold(stain.GetGameObject());
        WipeResult result;
        result.wiped = true;
        result.changedTotal = colorDic[stain.Handle()];
        result.fraction =
            static_cast<float>(result.changedTotal) / static_cast<float>(m_textureColorsStart.size());
        result.finished = result.fraction > percent;
        m_tex->MarkDirty({0, 0, m_tex->Width(), m_tex->Height()});  // the whole texture goes up
        m_tex->Apply();
        return result;
    }

    // Writes every wiped texture back from its saved pixels.
    void RestoreAll() {
        for (engine::Texture2D* tex : dirtyTex) {
            tex->SetPixels(dirtyDic[tex->Handle()]);
            tex->Apply();
        }
    }

  private:
    std::unordered_map<engine::ObjectHandle, int> colorDic;
    engine::Texture2D* m_tex = nullptr;  // lives no longer than the test or bench that made the texture
    std::vector<engine::Color> m_textureColorsStart;
    std::vector<engine::Texture2D*> dirtyTex;
    std::unordered_map<engine::ObjectHandle, std::vector<engine::Color>> dirtyDic;
    engine::Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
    int size = 20;
};

}  // namespace scour::test
