#pragma once
// One pairing of an island; the pairing pointer is cleared when the pairing is deleted during the
// island's passes.
class Kelvo_Physics_Pairing;

class Kelvo_Physics_Island_PairingNode
{
public:
	Kelvo_Physics_Pairing* m_pxPairing;
	Kelvo_Physics_Island_PairingNode* m_pxNextPairingNode;
};
