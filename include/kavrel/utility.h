// The whole public interface of Kavrel Utility and of the libraries beneath it.
#pragma once

#include <kavrel/gcbase/exception.h>
#include <kavrel/gcbase/gcstring.h>
#include <kavrel/gcbase/lock.h>

#include <kavrel/genapi/featurebag.h>
#include <kavrel/genapi/interfaces.h>
#include <kavrel/genapi/nodemapfactory.h>
#include <kavrel/genapi/pointer.h>
#include <kavrel/genapi/references.h>

#include <kavrel/base/folders.h>
#include <kavrel/base/grabresult.h>
#include <kavrel/base/log.h>
#include <kavrel/base/pixelarithmetic.h>

#include <kavrel/win/gdi.h>

#include <kavrel/aviwriter.h>
#include <kavrel/featurepersistence.h>
#include <kavrel/flatfield.h>
#include <kavrel/imageformatconverter.h>
#include <kavrel/imagepersistence.h>
#include <kavrel/kavrelbitmapimage.h>
#include <kavrel/kavrelimage.h>
#include <kavrel/pixeltype.h>
#include <kavrel/videowriter.h>
