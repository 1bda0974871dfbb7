#pragma once
// The owner of a decal buffer; the console's drawing of the decal buffers.
class Kelvo_DecalBuffer;

class Kelvo_Decal_Handler
{
public:
	Kelvo_Decal_Handler() = default;
	Kelvo_Decal_Handler(const Kelvo_Decal_Handler&) = delete;
	Kelvo_Decal_Handler& operator=(const Kelvo_Decal_Handler&) = delete;
	~Kelvo_Decal_Handler() { DestroyBuffer(); }

	// Destroys the buffer (if any) and clears the pointer.
	void DestroyBuffer();
	// Every buffer of the console's chain, for every active camera.
	void Platform_Render();

	Kelvo_DecalBuffer* m_pxFirstDecalBuffer = nullptr;
};
