/*
 * Declares engine types without defining them, so code can hold pointers or references to them,
 * while creating one or calling its members needs the full definition.
 */
#pragma once

namespace engine
{
class Engine;
class Runtime;
struct Error;
// The template parameters here must match those of the definition.
template <class T> class Result;
class DisplayObject;
class ObjectTable;
template <class T> class ObjectRef;
class Group;
class Container;
class Image;
class ImageSheet;
class SheetInfo;
class Sprite;
class Text;
class Rect;
class RoundedRect;
class Button;
class Carousel;
class Stage;
class Tweens;
class Timers;
class FrameListeners;
class Clock;
class Random;
class Mixer;
class Alerts;
class Files;
class Device;
class AppEvents;
class Journal;
class Fonts;
struct TouchEvent;
} // namespace engine
