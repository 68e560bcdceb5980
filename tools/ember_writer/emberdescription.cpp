// Reading the effect descriptions of tools/make_particles.txt: one command a line, each effect
// a particle file of shapes and emitters, layers inside emitters, sub-emitters inside layers.
#include "emberwriter.h"

#include <cstdlib>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace
{
    // Works as a cursor over the tree being built: m_emitter and m_layer point at the parts that
    // the next commands fill in, and m_parents remembers where to return after a sub-emitter. The
    // pointers lead into vectors owned by m_effects, so a command that grows one of those vectors
    // must set the pointers into it again or clear them.
    class cParser
    {
    public:
        std::vector<sEmberEffect> run(const std::string& text)
        {
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line))
            {
                // Counted before comments and blank lines are dropped, so that error messages give
                // the line as it stands in the text.
                ++m_line;
                const size_t hash = line.find('#');
                if (hash != std::string::npos)
                    line.resize(hash);
                std::istringstream words(line);
                words.imbue(std::locale::classic());
                std::vector<std::string> tokens;
                for (std::string word; words >> word;)
                    tokens.push_back(word);
                if (!tokens.empty())
                    command(tokens);
            }
            // A member is not moved implicitly on return, so the move is spelled out. It hands
            // over the parser's effects, so an object is good for one run.
            return std::move(m_effects);
        }

    private:
        [[noreturn]] void fail(const std::string& what) const
        {
            throw std::runtime_error("line " + std::to_string(m_line) + ": " + what);
        }

        // The classic locale keeps '.' as the decimal point whatever the global locale is. Reading
        // must also reach the end of the text: "1.5x" stops at the x, eof is not set and the line
        // fails, as does an empty text.
        float number(const std::string& text) const
        {
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            float value = 0;
            if (!(in >> value) || !in.eof())
                fail("'" + text + "' is not a number");
            return value;
        }

        uint32_t count(const std::string& text) const
        {
            const float value = number(text);
            // The round trip through an integer finds fractions: 2.5 becomes 2, then 2.0, which
            // differs. Negative values are turned away first, before the cast.
            if (value < 0 || value != static_cast<float>(static_cast<uint32_t>(value)))
                fail("'" + text + "' is not a count");
            return static_cast<uint32_t>(value);
        }

        // n includes the command word itself, so need(t, 5) asks for four values, and the message
        // says 4.
        void need(const std::vector<std::string>& tokens, size_t n) const
        {
            if (tokens.size() != n)
                fail("'" + tokens[0] + "' takes " + std::to_string(n - 1) + " values");
        }

        // The last effect is the current one. The reference holds only until the next "effect"
        // line, which may move the effects as the vector grows.
        sEmberFileDesc& file()
        {
            if (m_effects.empty())
                fail("no 'effect' before this line");
            return m_effects.back().file;
        }

        // A null pointer means that none is open yet; going through this method and layer() turns
        // that into an error with a line number instead of a null dereference.
        sEmberEmitterDesc& emitter()
        {
            if (!m_emitter)
                fail("no 'emitter' before this line");
            return *m_emitter;
        }

        sEmberLayerDesc& layer()
        {
            if (!m_layer)
                fail("no 'layer' before this line");
            return *m_layer;
        }

        // "t:v t:v ... [smooth]"
        sEmberKeyList keys(const std::vector<std::string>& tokens, size_t first) const
        {
            sEmberKeyList list;
            // Whatever a new list starts with is dropped, so that the result has only this line's
            // keys and the check for an empty list works.
            list.keys.clear();
            for (size_t i = first; i < tokens.size(); ++i)
            {
                // "smooth" is accepted at any place among the keys, not just at the end.
                if (tokens[i] == "smooth")
                {
                    list.smooth = true;
                    continue;
                }
                const size_t colon = tokens[i].find(':');
                // A bare value is a key at time 0, so "0.5" gives {0, 0.5} and "0.2:3" gives {0.2,
                // 3}. Keys stay in the order written; they are not sorted by time.
                if (colon == std::string::npos)
                    list.keys.push_back(sEmberKey{0, number(tokens[i])});
                else
                    list.keys.push_back(sEmberKey{number(tokens[i].substr(0, colon)), number(tokens[i].substr(colon + 1))});
            }
            if (list.keys.empty())
                fail("a key list needs a key");
            return list;
        }

        // "t:r,g,b,a ... [repeat N] [random]"
        sEmberGradient gradient(const std::vector<std::string>& tokens) const
        {
            sEmberGradient result;
            result.keys.clear();
            for (size_t i = 1; i < tokens.size(); ++i)
            {
                if (tokens[i] == "random")
                {
                    result.random = true;
                    continue;
                }
                // "repeat" as the last word has no number to take, so it falls through to the key
                // code and fails there as not a number.
                if (tokens[i] == "repeat" && i + 1 < tokens.size())
                {
                    result.repeat = static_cast<int32_t>(count(tokens[++i]));
                    continue;
                }
                const size_t colon = tokens[i].find(':');
                // With no colon, npos + 1 wraps to 0 and colour is the whole word. That is
                // harmless because the test after the loop rejects a missing colon, even when four
                // numbers were found.
                std::string colour = tokens[i].substr(colon + 1);
                std::vector<float> values;
                std::istringstream parts(colour);
                for (std::string part; std::getline(parts, part, ',');)
                    values.push_back(number(part));
                if (colon == std::string::npos || values.size() != 4)
                    fail("a gradient key is time:red,green,blue,alpha");
                // "0.5:1,0,0,1" becomes time 0.5 with red 1, green 0, blue 0 and alpha 1.
                result.keys.push_back(
                    sEmberColorKey{number(tokens[i].substr(0, colon)), values[0], values[1], values[2], values[3]});
            }
            if (result.keys.empty())
                fail("a gradient needs a key");
            return result;
        }

        // Handles the commands that open or close a level, and those that build a shape, key list
        // or gradient; other names go on to setting(), which rejects unknown ones.
        void command(const std::vector<std::string>& t)
        {
            const std::string& name = t[0];
            if (name == "effect")
            {
                need(t, 2);
                m_effects.push_back(sEmberEffect{t[1], sEmberFileDesc()});
                // Growing m_effects may have moved the earlier effects, and a new effect starts
                // with nothing open. Without the reset, a "layer" line here would still add to the
                // previous effect's emitter.
                m_emitter = nullptr;
                m_layer = nullptr;
                m_parents.clear();
            }
            else if (name == "shape")
            {
                // shape ID NAME KIND SIZE [rate R] [loop N] [pingpong] [reverse] [randomstart]
                if (t.size() < 5)
                    fail("shape ID NAME KIND SIZE [options]");
                sEmberShapeDesc shape;
                shape.id = count(t[1]);
                shape.name = t[2];
                sEmberFrameDesc frame;
                frame.image = drawEmberFrame(t[3], static_cast<int>(count(t[4])));
                // An empty image is taken as failure, and the message covers both an unknown kind
                // and an unusable size.
                if (frame.image.empty())
                    fail("no frame kind '" + t[3] + "' of that size");
                shape.frames.push_back(frame);
                for (size_t i = 5; i < t.size(); ++i)
                {
                    // Options with a value step i past it. If the value is missing, as in a line
                    // ending with "rate", the word matches no branch and is reported as an unknown
                    // option.
                    if (t[i] == "rate" && i + 1 < t.size())
                        shape.frameRate = number(t[++i]);
                    else if (t[i] == "loop" && i + 1 < t.size())
                        shape.loopCount = count(t[++i]);
                    else if (t[i] == "pingpong")
                        shape.pingPong = true;
                    else if (t[i] == "reverse")
                        shape.reverse = true;
                    else if (t[i] == "randomstart")
                        shape.randomStart = true;
                    else
                        fail("unknown shape option '" + t[i] + "'");
                }
                file().shapes.push_back(shape);
            }
            else if (name == "emitter")
            {
                need(t, 2);
                file().emitters.emplace_back();
                // Taken after emplace_back, which may move the earlier emitters. Clearing the
                // layer and the parents also closes any sub-emitter still open, so an "end" after
                // this line fails until a new "subemitter".
                m_emitter = &file().emitters.back();
                m_emitter->name = t[1];
                m_layer = nullptr;
                m_parents.clear();
            }
            else if (name == "subemitter")
            {
                // A sub-emitter of the current layer, until "end".
                need(t, 2);
                // layer() throws when no layer is open, so m_layer can be dereferenced directly
                // below.
                layer().subEmitters.emplace_back();
                // Saved before the cursor moves inside. The saved pointers stay valid until "end"
                // because only vectors within the sub-emitter grow meanwhile; "emitter" and
                // "effect", which grow the outer ones, clear the stack.
                m_parents.push_back({m_emitter, m_layer});
                m_emitter = &m_layer->subEmitters.back();
                m_emitter->name = t[1];
                // The sub-emitter has no layer yet, so layer commands fail until its own "layer"
                // line instead of changing the outer layer.
                m_layer = nullptr;
            }
            else if (name == "end")
            {
                if (m_parents.empty())
                    fail("'end' without 'subemitter'");
                // Both pointers come back together. After emitter A, layer L, subemitter B, layer
                // M and "end", the cursor is on A and L again, so a key goes to L and a new
                // "layer" is added to A.
                m_emitter = m_parents.back().first;
                m_layer = m_parents.back().second;
                m_parents.pop_back();
            }
            else if (name == "layer")
            {
                need(t, 2);
                emitter().layers.emplace_back();
                // Fetched again after emplace_back, since growing the vector may move the layers
                // and leave the old m_layer dangling.
                m_layer = &emitter().layers.back();
                m_layer->name = t[1];
            }
            else if (name == "key" || name == "emitterkey")
            {
                if (t.size() < 3)
                    fail("key NAME t:v ...");
                // Gives a std::invalid_argument its line number. The errors from fail() are
                // std::runtime_error, which is not related to it, so they pass through with the
                // number they already have.
                try
                {
                    // A name that is no layer parameter is taken as the emitter's.
                    if (name == "key" && m_layer && !isEmitterKey(t[1]))
                        layer().key(t[1]) = keys(t, 2);
                    else
                        emitter().key(t[1]) = keys(t, 2);
                }
                catch (const std::invalid_argument& e)
                {
                    fail(e.what());
                }
            }
            else if (name == "gradient")
                layer().color = gradient(t);
            else
                setting(t);
        }

        static bool isEmitterKey(const std::string& name)
        {
            for (const char* each : emberEmitterKeyNames())
                if (name == each)
                    return true;
            return false;
        }

        // Fills in fields of the open emitter or layer. Repeating a command overwrites the earlier
        // value, except for flags, which only gain bits: no command here clears them.
        void setting(const std::vector<std::string>& t)
        {
            const std::string& name = t[0];
            if (name == "color")
            {
                need(t, 5);
                for (int i = 0; i < 4; ++i)
                    emitter().color[i] = number(t[static_cast<size_t>(i) + 1]);
            }
            else if (name == "wind")
            {
                need(t, 3);
                emitter().windX = number(t[1]);
                emitter().windY = number(t[2]);
            }
            else if (name == "emission")
            {
                // emission SHAPE [ACROSS ALONG]: 0 point, 1 line, 2 ellipse, 3 filled ellipse, 4 rectangle
                if (t.size() != 2 && t.size() != 4)
                    fail("emission SHAPE [ACROSS ALONG]");
                emitter().shape = count(t[1]);
                if (t.size() == 4)
                {
                    emitter().pointsAcross = count(t[2]);
                    emitter().pointsAlong = count(t[3]);
                }
            }
            else if (name == "trigger")
            {
                need(t, 2);
                emitter().trigger = count(t[1]);
            }
            else if (name == "noshape")
                layer().hasShape = false;
            else if (name == "useshape")
            {
                need(t, 2);
                layer().hasShape = true;
                layer().shapeId = count(t[1]);
            }
            else if (name == "blend")
            {
                // blend additive|normal [alpha|opaque]
                if (t.size() < 2 || t.size() > 3)
                    fail("blend additive|normal [alpha|opaque]");
                // Only the exact word "additive" sets this; another word gives false. The third
                // word works the same way with "alpha", and when it is left out alphaBlend is not
                // touched.
                layer().additive = t[1] == "additive";
                if (t.size() == 3)
                    layer().alphaBlend = t[2] == "alpha";
            }
            else if (name == "emitonce")
            {
                need(t, 2);
                // Or-ing the bit in lets "emitonce" and "immortal" be combined on one layer in
                // either order.
                layer().flags |= kEmberLayerEmitOnce;
                layer().emitOnceCount = count(t[1]);
            }
            else if (name == "immortal")
                layer().flags |= kEmberLayerImmortal;
            else if (name == "rotation")
            {
                need(t, 3);
                // The mode must be a whole number of at least 0, but the angle may be negative or
                // have a fraction, which the cast cuts towards zero: -45.7 becomes -45.
                layer().rotationMode = static_cast<int32_t>(count(t[1]));
                layer().rotationAngle = static_cast<int32_t>(number(t[2]));
            }
            else if (name == "follow")
            {
                need(t, 2);
                layer().follow = number(t[1]);
            }
            else
                fail("unknown command '" + name + "'");
        }

        std::vector<sEmberEffect> m_effects;
        sEmberEmitterDesc* m_emitter = nullptr;
        sEmberLayerDesc* m_layer = nullptr;
        // The emitter and layer around each open sub-emitter, innermost last; empty outside
        // sub-emitters.
        std::vector<std::pair<sEmberEmitterDesc*, sEmberLayerDesc*>> m_parents;
        // Raised before a line is parsed, so the first line is 1.
        int m_line = 0;
    };
}

// A new parser for each call, so no open emitter, layer or line count carries over from an earlier
// text.
std::vector<sEmberEffect> parseEmberDescription(const std::string& text) { return cParser().run(text); }
