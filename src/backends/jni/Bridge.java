package com.tessaroc.host;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;
import java.util.Map;

/** The Java half of JniBridge: finds methods by name and boxed arguments, and makes proxies. */
final class Bridge {
  private static final Map<Class<?>, Class<?>> BOXES =
      Map.of(boolean.class, Boolean.class, int.class, Integer.class, long.class, Long.class, double.class, Double.class);

  static Object callStatic(String className, String name, Object[] arguments) throws Throwable {
    return invoke(Class.forName(className), null, name, arguments);
  }

  static Object call(Object target, String name, Object[] arguments) throws Throwable {
    return invoke(target.getClass(), target, name, arguments);
  }

  static Object proxy(String interfaceName, String name, long id) throws ClassNotFoundException {
    Class<?> type = Class.forName(interfaceName);
    Object identity = new Object();
    return Proxy.newProxyInstance(type.getClassLoader(), new Class<?>[] {type}, (self, method, arguments) -> {
      if (method.getName().equals("equals")) return self == arguments[0];
      if (!method.getName().equals(name)) return method.invoke(identity, arguments);
      deliver(id, (String) arguments[0]);
      return null;
    });
  }

  private static native void deliver(long id, String text);

  private static Object invoke(Class<?> type, Object target, String name, Object[] arguments) throws Throwable {
    for (Method method : type.getMethods()) {
      if (!method.getName().equals(name) || Modifier.isStatic(method.getModifiers()) != (target == null)) continue;
      if (!accepts(method.getParameterTypes(), arguments)) continue;
      try {
        method.trySetAccessible();
        return method.invoke(target, arguments);
      } catch (InvocationTargetException wrapper) {
        throw wrapper.getCause();
      }
    }
    throw new NoSuchMethodException(name);
  }

  private static boolean accepts(Class<?>[] parameters, Object[] arguments) {
    if (parameters.length != arguments.length) return false;
    for (int i = 0; i < parameters.length; ++i) {
      boolean fits = arguments[i] == null
          ? !parameters[i].isPrimitive()
          : BOXES.getOrDefault(parameters[i], parameters[i]).isInstance(arguments[i]);
      if (!fits) return false;
    }
    return true;
  }
}
