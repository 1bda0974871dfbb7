#pragma once
// The base of the playable characters' HUDs: the HUD system makes one per character that has one, and
// the character updates it once per client frame. It knows its character's client entity (not owned).
// The character HUDs' own classes, their values and their drawing come with the character HUDs; the
// base does nothing each frame.
class Vand_ClientEntity_PhysicalObject;

class Vand_Generic_HUD
{
public:
	explicit Vand_Generic_HUD(Vand_ClientEntity_PhysicalObject* pxActor) : m_pxActor(pxActor) {}
	virtual ~Vand_Generic_HUD() { m_pxActor = nullptr; }
	Vand_Generic_HUD(const Vand_Generic_HUD&) = delete;
	Vand_Generic_HUD& operator=(const Vand_Generic_HUD&) = delete;

	virtual void Update() {}
	virtual void Render() {}
	virtual Vand_ClientEntity_PhysicalObject* GetActor() { return m_pxActor; }

	Vand_ClientEntity_PhysicalObject* m_pxActor;
};
