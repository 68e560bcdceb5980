// The battle's lives counter: a clickable counting number with a heart beside it that beats
// faster as lives run low and gives one strong beat when an enemy reaches the base.
#pragma once

#include "common/countdown.h"
#include "game/moneyhealthsinfo.h"

#include <memory>

class cGameState;

// The heart's beat: half a sine wave of the heart font's scale, from 1 to 1 + amplitude and back
// in pi / frequency seconds, the text kept centred on where it was attached.
struct sHeartBeat
{
    // Remembers the text, its position as the base and its size now; the beat stops. Nothing
    // for a null text or a text without font.
    void attach(guiText* text);
    // Advances a running beat (it ends after half a period) and applies the scale; a stopped
    // beat puts the scale back to 1.
    void update(float dt);
    // Stops, time 0, the text back at its base.
    void reset();
    void start() { active = true; }
    bool isActive() const { return active; }
    // Seconds one beat takes: pi / frequency.
    float halfPeriod() const;
    void setFrequency(float value) { frequency = value; }
    void setAmplitude(float value) { amplitude = value; }
    void setAttachedWidth(float value) { width = value; }
    // The text's width and height now.
    void measure(float& outWidth, float& outHeight) const;
    // The scale above 1 at the current time, not applied.
    float peek() const;

    guiText* text = nullptr;
    bool active = false;
    float frequency = 1.0f;
    float amplitude = 0.1f;
    float time = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Engine::cVector2 base;
};

class cHealthsInfo : public cGameMoneyHealthsInfo
{
public:
    // The counter from the node's child of that name, then the heart and the beat settings
    // from that child.
    cHealthsInfo(int id, Engine::iXML* node, const char* childName);
    ~cHealthsInfo() override;

    // The counter, then the heart.
    void draw() override;
    // Follows the game state's lives: a beat for a base hit, the beat level by the lives left,
    // then the heart and the count. Nothing without a game state.
    int update(float dt) override;
    // The heart at the point, the number beside it.
    void setPosition(const Engine::cVector2& position) override;

    // Builds the heart from the child and reads the beat settings; nothing for a null node,
    // and no heart when the child is missing.
    void load(Engine::iXML* node, const char* childName);
    // Stops the beat and takes the game state's lives as the lives seen.
    void stopBeating(const cGameState& state);
    // One strong beat unless the last one's interval is still running; held back while a beat
    // runs.
    void onBaseHit();

    // 1 calm, 2 light, 4 medium, 5 last chance.
    int getBeatLevel() const { return m_beatLevel; }
    const sHeartBeat& getBeat() const { return m_beat; }
    guiText* getHeart() const { return m_heart.get(); }
    bool isHitPending() const { return m_hitPending; }

private:
    int m_beatLevel = 1;
    std::shared_ptr<guiText> m_heart;
    // From the heart to the number.
    float m_heartGap = 55.0f;
    sHeartBeat m_beat;
    // Holds the threshold beats back after a base hit.
    cCountDown m_hitCountdown{2.0f};
    int m_lastLives = 0;
    bool m_hitPending = false;
    float m_chosenFrequency = 0.0f;
    float m_chosenScale = 0.0f;
    int m_lastChanceThreshold = 10;
    int m_mediumThreshold = 25;
    int m_lightThreshold = 50;
    float m_baseHitFrequency = 6.0f;
    float m_lightFrequency = 2.0f;
    float m_mediumFrequency = 4.0f;
    float m_lastChanceFrequency = 5.0f;
    float m_lastChanceIncrement = 0.15f;
    float m_baseHitScale = 0.5f;
    float m_beatingScale = 0.1f;
};
