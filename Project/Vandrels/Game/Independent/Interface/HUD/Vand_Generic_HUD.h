#pragma once
// The base of the playable characters' HUDs: the HUD system makes one per character that has one, and
// the character updates it once per client frame. The character HUDs and their drawing come with the
// HUD; the base does nothing each frame.
class Vand_Generic_HUD
{
public:
	virtual ~Vand_Generic_HUD() = default;
	virtual void Update() {}
};
