#pragma once
// A callback of a member function of T that takes a float (the scheduler passes the seconds since the
// callback last ran). Every instantiation has the same size, KELVO_CALLBACK_FLOAT_SIZE, on which the
// scheduler sizes the memory of its copies.
#include <cstddef>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Callback_Base.h"

template <class T> class Kelvo_Callback_Float : public Kelvo_Callback_Base
{
public:
	typedef void (T::*CallbackFn)(float);

	Kelvo_Callback_Float(T* pxObject, CallbackFn pCallbackFnPtr) : m_pxObject(pxObject), m_pCallbackFnPtr(pCallbackFnPtr) {}

	Kelvo_Callback_Base* Clone() const override { return new Kelvo_Callback_Float(*this); }
	Kelvo_Callback_Base* Clone(void* pMemory) const override;
	void Execute(float fValue) const override { (m_pxObject->*m_pCallbackFnPtr)(fValue); }

	T* m_pxObject;
	CallbackFn m_pCallbackFnPtr;
};

// A member-function pointer is two words on this host (the console's was one): the size follows the
// type rather than a fixed count of bytes.
class Kelvo_Callback_AnyObject;
inline constexpr size_t KELVO_CALLBACK_FLOAT_SIZE = sizeof(Kelvo_Callback_Float<Kelvo_Callback_AnyObject>);

template <class T> Kelvo_Callback_Base* Kelvo_Callback_Float<T>::Clone(void* pMemory) const
{
	static_assert(sizeof(Kelvo_Callback_Float) <= KELVO_CALLBACK_FLOAT_SIZE, "a float callback must fit its element");
	return new (pMemory) Kelvo_Callback_Float(*this);
}
